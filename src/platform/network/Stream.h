#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/net/Wire.h"

namespace gx {

// What a networked component writes (on the owner's side) or reads (on every copy) in OnSerialize.
// Values carry no keys: each side must take them in the order and types the other wrote them.
class Stream {
public:
    static Stream ForWriting() { return Stream(); }
    static Stream ForReading(std::span<const uint8_t> bytes) { return Stream(bytes); }

    bool isWriting() const { return writing_; }
    bool isReading() const { return !writing_; }

    void SendNext(bool v) { writer_.WriteBool(v); }
    void SendNext(int v) { writer_.WriteI32(v); }
    void SendNext(float v) { writer_.WriteF32(v); }
    void SendNext(const std::string& v) { writer_.WriteString(v); }
    void SendNext(Vector3 v);
    void SendNext(Quaternion q);

    // False, leaving `v` as it was, once the data runs out or does not match; every later read fails
    // too, so a short or foreign stream never leaves a half-updated copy unnoticed.
    bool ReceiveNext(bool& v) { return reader_.ReadBool(v); }
    bool ReceiveNext(int& v);
    bool ReceiveNext(float& v) { return reader_.ReadF32(v); }
    bool ReceiveNext(std::string& v) { return reader_.ReadString(v, 1024); }
    bool ReceiveNext(Vector3& v);
    bool ReceiveNext(Quaternion& q);

    // Writes on the owner, reads on a copy.
    template <class T>
    bool Serialize(T& value) {
        if (writing_) {
            SendNext(value);
            return true;
        }
        return ReceiveNext(value);
    }

    bool ok() const { return writing_ || reader_.Ok(); }
    const std::vector<uint8_t>& bytes() const { return writer_.Bytes(); }
    ByteWriter& writer() { return writer_; }
    ByteReader& reader() { return reader_; }

private:
    Stream() : writing_(true), reader_(std::span<const uint8_t>{}) {}
    explicit Stream(std::span<const uint8_t> bytes) : writing_(false), reader_(bytes) {}
    bool writing_;
    ByteWriter writer_;
    ByteReader reader_;
};

}  // namespace gx
