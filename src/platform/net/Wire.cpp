/*
 * Encodes and decodes the primitives, tagged values and property maps that network messages are
 * built from. Writers append to one growing byte vector. Readers move a cursor over a borrowed
 * span and share a failure flag that is not cleared, so after one bad read the rest of a decode
 * only returns false. Larger forms are layered on the primitives: a value is a tag byte plus its
 * payload, and a list or map is a varint count followed by its entries. Readers must consume
 * fields in the order the matching writer emitted them.
 */
#include "platform/net/Wire.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <sstream>

namespace gx {

// WriteU32, WriteF64 and Take copy host memory straight to or from the wire, so the host's byte
// order becomes the wire's.
static_assert(std::endian::native == std::endian::little, "wire codec assumes a little-endian host");

void ByteWriter::WriteU16(uint16_t v) {
    WriteU8(static_cast<uint8_t>(v));
    WriteU8(static_cast<uint8_t>(v >> 8));
}

void ByteWriter::WriteU32(uint32_t v) {
    uint8_t b[4];
    std::memcpy(b, &v, 4);
    bytes_.insert(bytes_.end(), b, b + 4);
}

void ByteWriter::WriteF32(float v) { WriteU32(std::bit_cast<uint32_t>(v)); }

void ByteWriter::WriteF64(double v) {
    uint8_t b[8];
    std::memcpy(b, &v, 8);
    bytes_.insert(bytes_.end(), b, b + 8);
}

// Emits seven bits per byte, lowest group first, with the top bit set on each byte but the last.
// For 300 (0x12C) the loop writes 0xAC and leaves 2, which goes out as 0x02. A full 32-bit value
// takes five bytes.
void ByteWriter::WriteVarU32(uint32_t v) {
    while (v >= 0x80) {
        WriteU8(static_cast<uint8_t>(v | 0x80));
        v >>= 7;
    }
    WriteU8(static_cast<uint8_t>(v));
}

void ByteWriter::WriteString(std::string_view s) {
    WriteVarU32(static_cast<uint32_t>(s.size()));
    bytes_.insert(bytes_.end(), s.begin(), s.end());
}

void ByteWriter::WriteBytes(std::span<const uint8_t> data) {
    WriteVarU32(static_cast<uint32_t>(data.size()));
    WriteRaw(data);
}

void ByteWriter::WriteRaw(std::span<const uint8_t> data) {
    bytes_.insert(bytes_.end(), data.begin(), data.end());
}

// The fixed-width reads all end up here. When too few bytes are left, neither dst nor the cursor
// changes.
bool ByteReader::Take(void* dst, size_t n) {
    // pos_ never passes the end, so this subtraction cannot wrap, whereas pos_ + n could for a
    // huge n.
    if (!ok_ || data_.size() - pos_ < n) return Fail();
    std::memcpy(dst, data_.data() + pos_, n);
    pos_ += n;
    return true;
}

bool ByteReader::ReadU8(uint8_t& v) { return Take(&v, 1); }

bool ByteReader::ReadBool(bool& v) {
    uint8_t b = 0;
    if (!ReadU8(b)) return false;
    // Bytes 2 to 255 are refused and v keeps its old value, although the byte itself has been
    // consumed.
    if (b > 1) return Fail();
    v = b == 1;
    return true;
}

bool ByteReader::ReadU16(uint16_t& v) { return Take(&v, 2); }
bool ByteReader::ReadU32(uint32_t& v) { return Take(&v, 4); }

bool ByteReader::ReadI32(int32_t& v) {
    uint32_t u = 0;
    if (!ReadU32(u)) return false;
    v = static_cast<int32_t>(u);
    return true;
}

bool ByteReader::ReadF32(float& v) {
    uint32_t u = 0;
    if (!ReadU32(u)) return false;
    v = std::bit_cast<float>(u);
    // v already holds the rejected number at this point, so callers must not use it after a false
    // return.
    if (!std::isfinite(v)) return Fail();
    return true;
}

bool ByteReader::ReadF64(double& v) {
    if (!Take(&v, 8)) return false;
    if (!std::isfinite(v)) return Fail();
    return true;
}

bool ByteReader::ReadVarU32(uint32_t& v) {
    uint32_t result = 0;
    // Five rounds, with shifts 0, 7, 14, 21 and 28, cover 32 bits.
    for (int shift = 0; shift < 35; shift += 7) {
        uint8_t b = 0;
        if (!ReadU8(b)) return false;
        // The fifth byte may fill only bits 28 to 31. The mask also catches its continuation bit,
        // so a sixth byte is never read: FF FF FF FF 0F gives 0xFFFFFFFF, while 10 in the last
        // place fails.
        if (shift == 28 && (b & 0xF0) != 0) return Fail();  // more than 32 bits
        result |= static_cast<uint32_t>(b & 0x7F) << shift;
        if ((b & 0x80) == 0) {
            v = result;
            return true;
        }
    }
    return Fail();
}

bool ByteReader::ReadCount(uint32_t& n, uint32_t maxCount, size_t minElementBytes) {
    if (!ReadVarU32(n)) return false;
    if (n > maxCount) return Fail();
    // With 60 bytes left, a count of 100 four-byte elements needs 400 and fails here, even if
    // maxCount would allow it.
    if (minElementBytes > 0 && static_cast<size_t>(n) * minElementBytes > Remaining()) return Fail();
    return true;
}

bool ByteReader::ReadString(std::string& s, size_t maxLength) {
    uint32_t n = 0;
    if (!ReadVarU32(n)) return false;
    // Both limits are checked before the copy, so the length prefix alone can neither cause a
    // large allocation nor move the cursor past the end.
    if (n > maxLength || n > Remaining()) return Fail();
    s.assign(reinterpret_cast<const char*>(data_.data() + pos_), n);
    pos_ += n;
    return true;
}

bool ByteReader::ReadBytes(std::vector<uint8_t>& out, size_t maxLength) {
    uint32_t n = 0;
    if (!ReadVarU32(n)) return false;
    if (n > maxLength || n > Remaining()) return Fail();
    out.assign(data_.begin() + static_cast<std::ptrdiff_t>(pos_),
               data_.begin() + static_cast<std::ptrdiff_t>(pos_ + n));
    pos_ += n;
    return true;
}

namespace {

// One overload per NetValue alternative, chosen by std::visit. Null writes nothing because the tag
// already says it all.
struct ValueWriter {
    ByteWriter& w;
    void operator()(std::monostate) const {}
    void operator()(bool v) const { w.WriteBool(v); }
    void operator()(int32_t v) const { w.WriteI32(v); }
    void operator()(float v) const { w.WriteF32(v); }
    void operator()(uint8_t v) const { w.WriteU8(v); }
    void operator()(const std::string& v) const { w.WriteString(v); }
    void operator()(const Vec3f& v) const {
        w.WriteF32(v.x);
        w.WriteF32(v.y);
        w.WriteF32(v.z);
    }
    void operator()(const Quatf& v) const {
        w.WriteF32(v.x);
        w.WriteF32(v.y);
        w.WriteF32(v.z);
        w.WriteF32(v.w);
    }
    void operator()(const std::vector<int32_t>& v) const {
        w.WriteVarU32(static_cast<uint32_t>(v.size()));
        for (int32_t i : v) w.WriteI32(i);
    }
};

}  // namespace

// The tag is the variant index, so the alternatives of NetValue and the enumerators of
// NetValueType must stay in the same order. An int32_t of 7 has index 2 and becomes 02 07 00 00
// 00.
void WriteValue(ByteWriter& w, const NetValue& v) {
    w.WriteU8(static_cast<uint8_t>(v.index()));
    std::visit(ValueWriter{w}, v);
}

// Each case decodes into a local and assigns v only once the whole payload has been read, so a
// failed read leaves v as it was.
bool ReadValue(ByteReader& r, NetValue& v, const ValueLimits& limits) {
    uint8_t tag = 0;
    if (!r.ReadU8(tag)) return false;
    switch (static_cast<NetValueType>(tag)) {
        case NetValueType::Null:
            v = std::monostate{};
            return true;
        case NetValueType::Bool: {
            bool b = false;
            if (!r.ReadBool(b)) return false;
            v = b;
            return true;
        }
        case NetValueType::Int: {
            int32_t i = 0;
            if (!r.ReadI32(i)) return false;
            v = i;
            return true;
        }
        case NetValueType::Float: {
            float f = 0;
            if (!r.ReadF32(f)) return false;
            v = f;
            return true;
        }
        case NetValueType::Byte: {
            uint8_t b = 0;
            if (!r.ReadU8(b)) return false;
            v = b;
            return true;
        }
        case NetValueType::String: {
            std::string s;
            if (!r.ReadString(s, limits.maxString)) return false;
            v = std::move(s);
            return true;
        }
        case NetValueType::Vec3: {
            Vec3f p;
            if (!(r.ReadF32(p.x) && r.ReadF32(p.y) && r.ReadF32(p.z))) return false;
            v = p;
            return true;
        }
        case NetValueType::Quat: {
            Quatf q;
            if (!(r.ReadF32(q.x) && r.ReadF32(q.y) && r.ReadF32(q.z) && r.ReadF32(q.w))) return false;
            v = q;
            return true;
        }
        case NetValueType::IntArray: {
            uint32_t n = 0;
            // Four bytes per element ties the allocation below to data that is really present.
            if (!r.ReadCount(n, static_cast<uint32_t>(limits.maxArray), 4)) return false;
            std::vector<int32_t> a(n);
            // Single results can be ignored because a failure sticks until the Ok check after the
            // loop.
            for (auto& i : a) r.ReadI32(i);
            if (!r.Ok()) return false;
            v = std::move(a);
            return true;
        }
    }
    // The switch has no default, so a tag beyond the last enumerator ends up here.
    return r.Fail();
}

void WriteValues(ByteWriter& w, const std::vector<NetValue>& values) {
    w.WriteVarU32(static_cast<uint32_t>(values.size()));
    for (const auto& v : values) WriteValue(w, v);
}

bool ReadValues(ByteReader& r, std::vector<NetValue>& values, const ValueLimits& limits) {
    uint32_t n = 0;
    // The default minimum of one byte per element fits, since a null value is just its tag.
    if (!r.ReadCount(n, limits.maxValues)) return false;
    values.clear();
    values.resize(n);
    for (auto& v : values) {
        // After a failure the vector keeps the values decoded so far, followed by nulls.
        if (!ReadValue(r, v, limits)) return false;
    }
    return true;
}

void WriteProperties(ByteWriter& w, const Properties& props) {
    w.WriteVarU32(static_cast<uint32_t>(props.size()));
    for (const auto& [key, value] : props) {
        w.WriteString(key);
        WriteValue(w, value);
    }
}

bool ReadProperties(ByteReader& r, Properties& props, const ValueLimits& limits) {
    uint32_t n = 0;
    // An entry takes at least two bytes, one for the key's length and one for the value's tag.
    if (!r.ReadCount(n, limits.maxProperties, 2)) return false;
    props.clear();
    for (uint32_t i = 0; i < n; ++i) {
        std::string key;
        NetValue value;
        // ReadString accepts an empty string without setting the failure flag, so Fail is called
        // here to make the empty key stop the whole decode.
        if (!r.ReadString(key, limits.maxKey) || key.empty()) return r.Fail();
        if (!ReadValue(r, value, limits)) return false;
        // A repeated key is a malformed map, not a silent overwrite.
        if (!props.emplace(std::move(key), std::move(value)).second) return r.Fail();
    }
    return true;
}

// Merging {b: null, c: 3} into {a: 1, b: 2} leaves {a: 1, c: 3}. A null for a key the target lacks
// changes nothing.
void MergeProperties(Properties& target, const Properties& delta) {
    for (const auto& [key, value] : delta) {
        if (IsNull(value)) {
            target.erase(key);
        } else {
            target[key] = value;
        }
    }
}

std::string ToDebugString(const NetValue& v) {
    std::ostringstream out;
    std::visit(
        [&out](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                out << "null";
            } else if constexpr (std::is_same_v<T, bool>) {
                out << (x ? "true" : "false");
            } else if constexpr (std::is_same_v<T, uint8_t>) {
                // A uint8_t would stream as a character, so 65 would print as A without the cast.
                out << static_cast<int>(x);
            } else if constexpr (std::is_same_v<T, std::string>) {
                out << '"' << x << '"';
            } else if constexpr (std::is_same_v<T, Vec3f>) {
                out << '(' << x.x << ", " << x.y << ", " << x.z << ')';
            } else if constexpr (std::is_same_v<T, Quatf>) {
                out << '(' << x.x << ", " << x.y << ", " << x.z << ", " << x.w << ')';
            } else if constexpr (std::is_same_v<T, std::vector<int32_t>>) {
                out << '[';
                for (size_t i = 0; i < x.size(); ++i) out << (i ? ", " : "") << x[i];
                out << ']';
            } else {
                // Only int32_t and float get this far, and both stream as numbers.
                out << x;
            }
        },
        v);
    return out.str();
}

}  // namespace gx
