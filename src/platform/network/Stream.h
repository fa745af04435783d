#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Math.h"

namespace gx {

// What a networked component writes (on the owner's side) or reads (on every copy) in OnSerialize.
// Values carry no keys: each side must take them in the order and encodings the other wrote them.
// The stream is packed as bits, so a bool costs one bit and a ranged value only the bits its range
// needs; the typed values below encode each kind of value for what it is.
class Stream {
public:
    // Positions are scene coordinates in centimetres within these bounds (metres); outside them the
    // writer clamps.
    static constexpr float kHorizontalRange = 10000;  // x and z: ±10 km
    static constexpr float kVerticalRange = 600;      // y: ±600 m
    static constexpr int kHorizontalBits = 21;
    static constexpr int kVerticalBits = 17;
    static constexpr int kRotationBits = 10;  // each of the smallest three quaternion components
    static constexpr size_t kMaxString = 1024;

    // A key frame also carries values that rarely change (a car's parts); the network system asks
    // for one at the keep-alive rate.
    static Stream ForWriting(bool keyFrame = true) { return Stream(keyFrame); }
    static Stream ForReading(std::span<const uint8_t> bytes) { return Stream(bytes); }

    bool isWriting() const { return writing_; }
    bool isReading() const { return !writing_; }
    bool isKeyFrame() const { return keyFrame_; }

    // Plain values: a bool is one bit, an int a zigzag varint, a float its 32 bits.
    void SendNext(bool v) { PutBits(v ? 1 : 0, 1); }
    void SendNext(int v);
    void SendNext(float v);
    void SendNext(const std::string& v);
    void SendNext(Vector3 v);
    void SendNext(Quaternion q);

    // Compact values.
    void SendPosition(Vector3 p);
    void SendRotation(Quaternion q);  // smallest three: 2 + 3 × kRotationBits bits
    void SendHalf(float v);           // IEEE half precision
    // `v` clamped to [lo, hi] in `bits` bits; both ends and the middle are exact.
    void SendFixed(float v, float lo, float hi, int bits);
    void SendRanged(int v, int lo, int hi);  // clamped to [lo, hi]
    void SendVarUInt(uint32_t v);
    // A ranged value that does not count as a change of the stream (how old the pose is): a frame
    // that differs from the last one only there is still the same news.
    void SendVolatile(int v, int lo, int hi);

    // False, leaving `v` as it was, once the data runs out or does not match; every later read fails
    // too, so a short or foreign stream never leaves a half-updated copy unnoticed.
    bool ReceiveNext(bool& v);
    bool ReceiveNext(int& v);
    bool ReceiveNext(float& v);  // refuses NaN and infinities
    bool ReceiveNext(std::string& v);
    bool ReceiveNext(Vector3& v);
    bool ReceiveNext(Quaternion& q);

    bool ReceivePosition(Vector3& p);
    bool ReceiveRotation(Quaternion& q);
    bool ReceiveHalf(float& v);
    bool ReceiveFixed(float& v, float lo, float hi, int bits);
    bool ReceiveRanged(int& v, int lo, int hi);
    bool ReceiveVarUInt(uint32_t& v);
    bool ReceiveVolatile(int& v, int lo, int hi) { return ReceiveRanged(v, lo, hi); }

    // Writes on the owner, reads on a copy.
    template <class T>
    bool Serialize(T& value) {
        if (writing_) {
            SendNext(value);
            return true;
        }
        return ReceiveNext(value);
    }
    bool SerializePosition(Vector3& p) { return writing_ ? (SendPosition(p), true) : ReceivePosition(p); }
    bool SerializeRotation(Quaternion& q) { return writing_ ? (SendRotation(q), true) : ReceiveRotation(q); }
    bool SerializeHalf(float& v) { return writing_ ? (SendHalf(v), true) : ReceiveHalf(v); }
    bool SerializeFixed(float& v, float lo, float hi, int bits) {
        return writing_ ? (SendFixed(v, lo, hi, bits), true) : ReceiveFixed(v, lo, hi, bits);
    }
    bool SerializeRanged(int& v, int lo, int hi) {
        return writing_ ? (SendRanged(v, lo, hi), true) : ReceiveRanged(v, lo, hi);
    }

    bool ok() const { return writing_ || ok_; }
    // Reading: every value taken and nothing but zero padding left.
    bool AtEnd() const;
    bool Fail() {
        ok_ = false;
        return false;
    }
    const std::vector<uint8_t>& bytes() const { return bytes_; }
    // The written bytes with the volatile values cleared: what tells one frame from another.
    std::vector<uint8_t> ComparableBytes() const;

private:
    explicit Stream(bool keyFrame) : writing_(true), keyFrame_(keyFrame) {}
    explicit Stream(std::span<const uint8_t> bytes) : writing_(false), keyFrame_(false), in_(bytes) {}
    void PutBits(uint32_t value, int count);
    bool GetBits(uint32_t& value, int count);

    bool writing_;
    bool keyFrame_;
    bool ok_ = true;
    std::vector<uint8_t> bytes_;                    // written
    size_t bitCount_ = 0;                           // written
    std::vector<std::pair<size_t, int>> volatile_;  // written: first bit and count
    std::span<const uint8_t> in_;
    size_t bitPos_ = 0;  // read
};

}  // namespace gx
