#include "platform/network/Stream.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace gx {
namespace {

constexpr float kSqrtHalf = 0.70710678f;

int BitsFor(uint32_t maxValue) { return std::max(1, static_cast<int>(std::bit_width(maxValue))); }

uint32_t ZigZag(int v) { return (static_cast<uint32_t>(v) << 1) ^ static_cast<uint32_t>(v >> 31); }
int UnZigZag(uint32_t v) { return static_cast<int>((v >> 1) ^ (0u - (v & 1))); }

uint16_t ToHalf(float v) {
    if (!std::isfinite(v)) v = std::isnan(v) ? 0.f : std::copysign(65504.f, v);
    v = std::clamp(v, -65504.f, 65504.f);
    const uint32_t f = std::bit_cast<uint32_t>(v);
    const uint16_t sign = static_cast<uint16_t>((f >> 16) & 0x8000);
    const float a = std::fabs(v);
    if (a < 6.1035156e-5f) {  // below the smallest normal half: subnormal steps of 2^-24
        return static_cast<uint16_t>(sign | static_cast<uint16_t>(std::lround(a * 16777216.f)));
    }
    const int exponent = static_cast<int>((f >> 23) & 0xFF) - 127 + 15;
    uint32_t mantissa = f & 0x7FFFFF;
    uint32_t half = (static_cast<uint32_t>(exponent) << 10) | (mantissa >> 13);
    const uint32_t rest = mantissa & 0x1FFF;
    if (rest > 0x1000 || (rest == 0x1000 && (half & 1))) ++half;  // to nearest, ties to even
    return static_cast<uint16_t>(sign | std::min<uint32_t>(half, 0x7BFF));
}

float FromHalf(uint16_t h) {
    const float sign = (h & 0x8000) ? -1.f : 1.f;
    const int exponent = (h >> 10) & 0x1F;
    const int mantissa = h & 0x3FF;
    if (exponent == 0) return sign * std::ldexp(static_cast<float>(mantissa), -24);
    return sign * std::ldexp(static_cast<float>(mantissa | 0x400), exponent - 25);
}

}  // namespace

void Stream::PutBits(uint32_t value, int count) {
    for (int done = 0; done < count;) {
        const int offset = static_cast<int>(bitCount_ % 8);
        if (offset == 0) bytes_.push_back(0);
        const int take = std::min(8 - offset, count - done);
        const uint32_t chunk = (value >> done) & ((1u << take) - 1);
        bytes_.back() = static_cast<uint8_t>(bytes_.back() | (chunk << offset));
        done += take;
        bitCount_ += static_cast<size_t>(take);
    }
}

bool Stream::GetBits(uint32_t& value, int count) {
    if (!ok_ || bitPos_ + static_cast<size_t>(count) > in_.size() * 8) return Fail();
    uint32_t out = 0;
    for (int done = 0; done < count;) {
        const int offset = static_cast<int>(bitPos_ % 8);
        const int take = std::min(8 - offset, count - done);
        const uint32_t chunk = (static_cast<uint32_t>(in_[bitPos_ / 8]) >> offset) & ((1u << take) - 1);
        out |= chunk << done;
        done += take;
        bitPos_ += static_cast<size_t>(take);
    }
    value = out;
    return true;
}

bool Stream::AtEnd() const {
    if (writing_) return true;
    if (!ok_ || in_.size() * 8 - bitPos_ >= 8) return false;
    return bitPos_ % 8 == 0 || (in_.back() >> (bitPos_ % 8)) == 0;
}

// ------------------------------------------------------------------ plain values

void Stream::SendVarUInt(uint32_t v) {
    while (v >= 0x80) {
        PutBits((v & 0x7F) | 0x80, 8);
        v >>= 7;
    }
    PutBits(v, 8);
}

bool Stream::ReceiveVarUInt(uint32_t& v) {
    uint32_t out = 0;
    for (int shift = 0; shift < 35; shift += 7) {
        uint32_t group = 0;
        if (!GetBits(group, 8)) return false;
        if (shift == 28 && group > 0x0F) return Fail();  // more than 32 bits
        out |= (group & 0x7F) << shift;
        if (!(group & 0x80)) {
            v = out;
            return true;
        }
    }
    return Fail();
}

void Stream::SendNext(int v) { SendVarUInt(ZigZag(v)); }

void Stream::SendNext(float v) { PutBits(std::bit_cast<uint32_t>(v), 32); }

void Stream::SendNext(const std::string& v) {
    const size_t n = std::min(v.size(), kMaxString);
    SendVarUInt(static_cast<uint32_t>(n));
    for (size_t i = 0; i < n; ++i) PutBits(static_cast<uint8_t>(v[i]), 8);
}

void Stream::SendNext(Vector3 v) {
    SendNext(v.x);
    SendNext(v.y);
    SendNext(v.z);
}

void Stream::SendNext(Quaternion q) {
    SendNext(q.x);
    SendNext(q.y);
    SendNext(q.z);
    SendNext(q.w);
}

bool Stream::ReceiveNext(bool& v) {
    uint32_t bit = 0;
    if (!GetBits(bit, 1)) return false;
    v = bit != 0;
    return true;
}

bool Stream::ReceiveNext(int& v) {
    uint32_t raw = 0;
    if (!ReceiveVarUInt(raw)) return false;
    v = UnZigZag(raw);
    return true;
}

bool Stream::ReceiveNext(float& v) {
    uint32_t raw = 0;
    if (!GetBits(raw, 32)) return false;
    const float f = std::bit_cast<float>(raw);
    if (!std::isfinite(f)) return Fail();
    v = f;
    return true;
}

bool Stream::ReceiveNext(std::string& v) {
    uint32_t n = 0;
    if (!ReceiveVarUInt(n)) return false;
    if (n > kMaxString || static_cast<size_t>(n) * 8 > in_.size() * 8 - bitPos_) return Fail();
    std::string out(n, '\0');
    for (auto& c : out) {
        uint32_t byte = 0;
        if (!GetBits(byte, 8)) return false;
        c = static_cast<char>(byte);
    }
    v = std::move(out);
    return true;
}

bool Stream::ReceiveNext(Vector3& v) {
    Vector3 in;
    if (!(ReceiveNext(in.x) && ReceiveNext(in.y) && ReceiveNext(in.z))) return false;
    v = in;
    return true;
}

bool Stream::ReceiveNext(Quaternion& q) {
    Quaternion in;
    if (!(ReceiveNext(in.x) && ReceiveNext(in.y) && ReceiveNext(in.z) && ReceiveNext(in.w))) return false;
    const float norm = in.x * in.x + in.y * in.y + in.z * in.z + in.w * in.w;
    if (!(norm > 0.25f && norm < 4.f)) return Fail();
    q = in.Normalized();
    return true;
}

// ------------------------------------------------------------------ compact values

void Stream::SendFixed(float v, float lo, float hi, int bits) {
    const uint32_t steps = (1u << bits) - 2;  // an even count, so the middle is a step too
    const float clamped = std::isnan(v) ? lo : std::clamp(v, lo, hi);
    const double share = (static_cast<double>(clamped) - lo) / (static_cast<double>(hi) - lo);
    PutBits(static_cast<uint32_t>(std::lround(share * steps)), bits);
}

bool Stream::ReceiveFixed(float& v, float lo, float hi, int bits) {
    const uint32_t steps = (1u << bits) - 2;
    uint32_t code = 0;
    if (!GetBits(code, bits)) return false;
    if (code > steps) return Fail();
    v = static_cast<float>(lo + (static_cast<double>(hi) - lo) * (static_cast<double>(code) / steps));
    return true;
}

void Stream::SendRanged(int v, int lo, int hi) {
    const uint32_t span = static_cast<uint32_t>(hi - lo);
    PutBits(static_cast<uint32_t>(std::clamp(v, lo, hi) - lo), BitsFor(span));
}

bool Stream::ReceiveRanged(int& v, int lo, int hi) {
    const uint32_t span = static_cast<uint32_t>(hi - lo);
    uint32_t code = 0;
    if (!GetBits(code, BitsFor(span))) return false;
    if (code > span) return Fail();
    v = lo + static_cast<int>(code);
    return true;
}

void Stream::SendVolatile(int v, int lo, int hi) {
    const size_t from = bitCount_;
    SendRanged(v, lo, hi);
    volatile_.emplace_back(from, static_cast<int>(bitCount_ - from));
}

std::vector<uint8_t> Stream::ComparableBytes() const {
    std::vector<uint8_t> out = bytes_;
    for (const auto& [from, count] : volatile_)
        for (size_t bit = from; bit < from + static_cast<size_t>(count); ++bit)
            out[bit / 8] = static_cast<uint8_t>(out[bit / 8] & ~(1u << (bit % 8)));
    return out;
}

void Stream::SendHalf(float v) { PutBits(ToHalf(v), 16); }

bool Stream::ReceiveHalf(float& v) {
    uint32_t raw = 0;
    if (!GetBits(raw, 16)) return false;
    if (((raw >> 10) & 0x1F) == 0x1F) return Fail();  // infinity or NaN
    v = FromHalf(static_cast<uint16_t>(raw));
    return true;
}

void Stream::SendPosition(Vector3 p) {
    auto axis = [this](float v, float range, int bits) {
        const float cm = std::isfinite(v) ? std::clamp(v, -range, range) * 100.f : 0.f;
        const auto bias = static_cast<int32_t>(1u << (bits - 1));
        PutBits(static_cast<uint32_t>(static_cast<int32_t>(std::lround(cm)) + bias), bits);
    };
    axis(p.x, kHorizontalRange, kHorizontalBits);
    axis(p.y, kVerticalRange, kVerticalBits);
    axis(p.z, kHorizontalRange, kHorizontalBits);
}

bool Stream::ReceivePosition(Vector3& p) {
    auto axis = [this](float& out, float range, int bits) {
        uint32_t code = 0;
        if (!GetBits(code, bits)) return false;
        const int32_t cm = static_cast<int32_t>(code) - static_cast<int32_t>(1u << (bits - 1));
        if (static_cast<float>(std::abs(cm)) > range * 100.f) return Fail();
        out = static_cast<float>(cm) / 100.f;
        return true;
    };
    Vector3 in;
    if (!(axis(in.x, kHorizontalRange, kHorizontalBits) && axis(in.y, kVerticalRange, kVerticalBits) &&
          axis(in.z, kHorizontalRange, kHorizontalBits)))
        return false;
    p = in;
    return true;
}

void Stream::SendRotation(Quaternion q) {
    float c[4] = {q.x, q.y, q.z, q.w};
    const float norm = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2] + c[3] * c[3]);
    if (!std::isfinite(norm) || norm < 1e-6f) {
        c[0] = c[1] = c[2] = 0;
        c[3] = 1;
    } else {
        for (float& v : c) v /= norm;
    }
    int largest = 0;
    for (int i = 1; i < 4; ++i)
        if (std::fabs(c[i]) > std::fabs(c[largest])) largest = i;
    // q and -q are the same rotation: make the dropped component positive, so it can be rebuilt.
    const float sign = c[largest] < 0 ? -1.f : 1.f;
    PutBits(static_cast<uint32_t>(largest), 2);
    for (int i = 0; i < 4; ++i)
        if (i != largest) SendFixed(c[i] * sign, -kSqrtHalf, kSqrtHalf, kRotationBits);
}

bool Stream::ReceiveRotation(Quaternion& q) {
    uint32_t largest = 0;
    if (!GetBits(largest, 2)) return false;
    float c[4] = {};
    float sum = 0;
    for (uint32_t i = 0; i < 4; ++i) {
        if (i == largest) continue;
        if (!ReceiveFixed(c[i], -kSqrtHalf, kSqrtHalf, kRotationBits)) return false;
        sum += c[i] * c[i];
    }
    // The dropped component is the largest, so the others hold at most three quarters of the norm.
    if (sum > 0.76f) return Fail();
    c[largest] = std::sqrt(std::max(0.f, 1.f - sum));
    q = Quaternion(c[0], c[1], c[2], c[3]).Normalized();
    return true;
}

}  // namespace gx
