#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace gx {

// Little-endian byte writer. Writing cannot fail; limits are the reader's job.
class ByteWriter {
public:
    void WriteU8(uint8_t v) { bytes_.push_back(v); }
    void WriteBool(bool v) { WriteU8(v ? 1 : 0); }
    void WriteU16(uint16_t v);
    void WriteU32(uint32_t v);
    void WriteI32(int32_t v) { WriteU32(static_cast<uint32_t>(v)); }
    void WriteF32(float v);
    void WriteF64(double v);
    // Unsigned LEB128: small counts and ids take one byte.
    void WriteVarU32(uint32_t v);
    void WriteString(std::string_view s);
    void WriteBytes(std::span<const uint8_t> data);  // length-prefixed
    void WriteRaw(std::span<const uint8_t> data);    // no prefix

    const std::vector<uint8_t>& Bytes() const { return bytes_; }
    std::vector<uint8_t> Take() { return std::move(bytes_); }
    size_t Size() const { return bytes_.size(); }
    void Clear() { bytes_.clear(); }

private:
    std::vector<uint8_t> bytes_;
};

// Bounds-checked reader. The first failed read makes every later read fail too, so a decoder
// can read a whole message and check Ok() once at the end.
class ByteReader {
public:
    explicit ByteReader(std::span<const uint8_t> data) : data_(data) {}

    bool ReadU8(uint8_t& v);
    bool ReadBool(bool& v);  // only 0 or 1 is a valid bool
    bool ReadU16(uint16_t& v);
    bool ReadU32(uint32_t& v);
    bool ReadI32(int32_t& v);
    bool ReadF32(float& v);  // rejects NaN and infinities
    bool ReadF64(double& v);
    bool ReadVarU32(uint32_t& v);
    // A count that must be at most maxCount; each element needs at least minElementBytes, so an
    // absurd count is rejected before anything is allocated.
    bool ReadCount(uint32_t& n, uint32_t maxCount, size_t minElementBytes = 1);
    bool ReadString(std::string& s, size_t maxLength);
    bool ReadBytes(std::vector<uint8_t>& out, size_t maxLength);

    bool Fail() {
        ok_ = false;
        return false;
    }
    bool Ok() const { return ok_; }
    bool AtEnd() const { return ok_ && pos_ == data_.size(); }
    size_t Remaining() const { return ok_ ? data_.size() - pos_ : 0; }
    std::span<const uint8_t> Rest() const { return ok_ ? data_.subspan(pos_) : std::span<const uint8_t>{}; }

private:
    bool Take(void* dst, size_t n);

    std::span<const uint8_t> data_;
    size_t pos_ = 0;
    bool ok_ = true;
};

struct Vec3f {
    float x = 0, y = 0, z = 0;
    bool operator==(const Vec3f&) const = default;
};

struct Quatf {
    float x = 0, y = 0, z = 0, w = 1;
    bool operator==(const Quatf&) const = default;
};

// A typed value as the services carry it. Null removes a property key.
using NetValue = std::variant<std::monostate, bool, int32_t, float, uint8_t, std::string, Vec3f, Quatf,
                              std::vector<int32_t>>;

enum class NetValueType : uint8_t { Null, Bool, Int, Float, Byte, String, Vec3, Quat, IntArray };

inline NetValueType TypeOf(const NetValue& v) { return static_cast<NetValueType>(v.index()); }
inline bool IsNull(const NetValue& v) { return v.index() == 0; }

using Properties = std::map<std::string, NetValue>;

// Limits a decoder applies to values and property maps.
struct ValueLimits {
    size_t maxString = 1024;
    size_t maxArray = 256;
    size_t maxKey = 64;
    uint32_t maxProperties = 64;
    uint32_t maxValues = 64;  // argument lists
};

void WriteValue(ByteWriter& w, const NetValue& v);
bool ReadValue(ByteReader& r, NetValue& v, const ValueLimits& limits);
void WriteValues(ByteWriter& w, const std::vector<NetValue>& values);
bool ReadValues(ByteReader& r, std::vector<NetValue>& values, const ValueLimits& limits);
void WriteProperties(ByteWriter& w, const Properties& props);
bool ReadProperties(ByteReader& r, Properties& props, const ValueLimits& limits);

// Applies a property delta: null values remove their key, others replace or add it.
void MergeProperties(Properties& target, const Properties& delta);

// Typed getters that return the fallback when the key is missing or of another type.
template <typename T>
T GetProperty(const Properties& props, const std::string& key, T fallback) {
    auto it = props.find(key);
    if (it == props.end()) return fallback;
    if (const T* v = std::get_if<T>(&it->second)) return *v;
    return fallback;
}

std::string ToDebugString(const NetValue& v);

}  // namespace gx
