#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/net/Wire.h"

namespace gx {

// Messages list their fields once in a Visit(v) member; these two visitors turn that list into
// the encoder and the bounds-checked decoder, so the two can never disagree on field order.
// Enums on the wire are one byte and must end with a `Count` member (checked on read).

class WireWriteVisitor {
public:
    explicit WireWriteVisitor(ByteWriter& w) : w_(w) {}

    void operator()(bool& v) { w_.WriteBool(v); }
    void operator()(uint8_t& v) { w_.WriteU8(v); }
    void operator()(uint16_t& v) { w_.WriteU16(v); }
    void operator()(uint32_t& v) { w_.WriteVarU32(v); }
    void operator()(int32_t& v) { w_.WriteI32(v); }
    void operator()(float& v) { w_.WriteF32(v); }
    void operator()(double& v) { w_.WriteF64(v); }
    void operator()(Vec3f& v) {
        w_.WriteF32(v.x);
        w_.WriteF32(v.y);
        w_.WriteF32(v.z);
    }
    void operator()(Quatf& v) {
        w_.WriteF32(v.x);
        w_.WriteF32(v.y);
        w_.WriteF32(v.z);
        w_.WriteF32(v.w);
    }
    void operator()(Properties& v) { WriteProperties(w_, v); }
    void operator()(std::vector<NetValue>& v) { WriteValues(w_, v); }
    void operator()(std::string& v, size_t /*maxLength*/) { w_.WriteString(v); }
    void operator()(std::vector<uint8_t>& v, size_t /*maxLength*/) { w_.WriteBytes(v); }
    void operator()(std::vector<std::string>& v, uint32_t /*maxCount*/, size_t /*maxLength*/) {
        w_.WriteVarU32(static_cast<uint32_t>(v.size()));
        for (auto& s : v) w_.WriteString(s);
    }
    template <typename E>
    requires std::is_enum_v<E>
    void operator()(E& v) { w_.WriteU8(static_cast<uint8_t>(v)); }
    template <typename T>
    requires requires(T t, WireWriteVisitor& vis) { t.Visit(vis); }
    void operator()(T& v) { v.Visit(*this); }
    template <typename T>
    void operator()(std::vector<T>& v, uint32_t /*maxCount*/) {
        w_.WriteVarU32(static_cast<uint32_t>(v.size()));
        for (auto& e : v) (*this)(e);
    }

private:
    ByteWriter& w_;
};

class WireReadVisitor {
public:
    WireReadVisitor(ByteReader& r, const ValueLimits& limits) : r_(r), limits_(limits) {}

    void operator()(bool& v) { r_.ReadBool(v); }
    void operator()(uint8_t& v) { r_.ReadU8(v); }
    void operator()(uint16_t& v) { r_.ReadU16(v); }
    void operator()(uint32_t& v) { r_.ReadVarU32(v); }
    void operator()(int32_t& v) { r_.ReadI32(v); }
    void operator()(float& v) { r_.ReadF32(v); }
    void operator()(double& v) { r_.ReadF64(v); }
    void operator()(Vec3f& v) { r_.ReadF32(v.x) && r_.ReadF32(v.y) && r_.ReadF32(v.z); }
    void operator()(Quatf& v) { r_.ReadF32(v.x) && r_.ReadF32(v.y) && r_.ReadF32(v.z) && r_.ReadF32(v.w); }
    void operator()(Properties& v) {
        if (r_.Ok()) ReadProperties(r_, v, limits_);
    }
    void operator()(std::vector<NetValue>& v) {
        if (r_.Ok()) ReadValues(r_, v, limits_);
    }
    void operator()(std::string& v, size_t maxLength) { r_.ReadString(v, maxLength); }
    void operator()(std::vector<uint8_t>& v, size_t maxLength) { r_.ReadBytes(v, maxLength); }
    void operator()(std::vector<std::string>& v, uint32_t maxCount, size_t maxLength) {
        uint32_t n = 0;
        if (!r_.ReadCount(n, maxCount)) return;
        v.assign(n, {});
        for (auto& s : v) {
            if (!r_.ReadString(s, maxLength)) return;
        }
    }
    template <typename E>
    requires std::is_enum_v<E>
    void operator()(E& v) {
        uint8_t b = 0;
        if (!r_.ReadU8(b)) return;
        if (b >= static_cast<uint8_t>(E::Count)) {
            r_.Fail();
            return;
        }
        v = static_cast<E>(b);
    }
    template <typename T>
    requires requires(T t, WireReadVisitor& vis) { t.Visit(vis); }
    void operator()(T& v) {
        if (r_.Ok()) v.Visit(*this);
    }
    template <typename T>
    void operator()(std::vector<T>& v, uint32_t maxCount) {
        uint32_t n = 0;
        if (!r_.ReadCount(n, maxCount)) return;
        v.assign(n, T{});
        for (auto& e : v) {
            if (!r_.Ok()) return;
            (*this)(e);
        }
    }

private:
    ByteReader& r_;
    const ValueLimits& limits_;
};

// Encodes a message as its one-byte type followed by its fields.
template <typename Msg>
std::vector<uint8_t> EncodeMessage(const Msg& msg) {
    ByteWriter w;
    w.WriteU8(static_cast<uint8_t>(Msg::kType));
    WireWriteVisitor v(w);
    // The write visitor only reads the fields; Visit is shared with the decoder, hence non-const.
    const_cast<Msg&>(msg).Visit(v);
    return w.Take();
}

// Decodes the body of a message whose type byte was already read. Trailing bytes are an error.
template <typename Msg>
bool DecodeBody(ByteReader& r, Msg& msg, const ValueLimits& limits) {
    WireReadVisitor v(r, limits);
    msg.Visit(v);
    return r.AtEnd();
}

// Decodes a whole packet that must hold exactly one message of this type.
template <typename Msg>
bool DecodeMessage(std::span<const uint8_t> bytes, Msg& msg, const ValueLimits& limits) {
    ByteReader r(bytes);
    uint8_t type = 0;
    if (!r.ReadU8(type) || type != static_cast<uint8_t>(Msg::kType)) return false;
    return DecodeBody(r, msg, limits);
}

}  // namespace gx
