#include "directory/ClusterRecords.h"

#include <openssl/evp.h>

#include "platform/net/WireVisitor.h"

namespace gx::cluster {

namespace {

template <typename T>
std::string PackAny(const T& value) {
    ByteWriter w;
    WireWriteVisitor v(w);
    const_cast<T&>(value).Visit(v);
    const auto& bytes = w.Bytes();
    return std::string(bytes.begin(), bytes.end());
}

template <typename T>
bool UnpackAny(std::string_view bytes, T& value) {
    static const ValueLimits kLimits{};
    ByteReader r({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
    value = T{};
    WireReadVisitor v(r, kLimits);
    value.Visit(v);
    return r.AtEnd();
}

}  // namespace

std::string PassDigest(std::string_view pass) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(pass.data(), pass.size(), digest, &length, EVP_sha256(), nullptr);
    static const char* kHex = "0123456789abcdef";
    std::string hex;
    for (unsigned i = 0; i < length; ++i) {
        hex.push_back(kHex[digest[i] >> 4]);
        hex.push_back(kHex[digest[i] & 15]);
    }
    return hex;
}

std::string Pack(const ServerEntry& v) { return PackAny(v); }
std::string Pack(const RoomInfo& v) { return PackAny(v); }
std::string Pack(const PassHolder& v) { return PackAny(v); }
std::string Pack(const ChatLines& v) { return PackAny(v); }
std::string Pack(const ChatLine& v) { return PackAny(v); }
bool Unpack(std::string_view bytes, ServerEntry& v) { return UnpackAny(bytes, v); }
bool Unpack(std::string_view bytes, RoomInfo& v) { return UnpackAny(bytes, v); }
bool Unpack(std::string_view bytes, PassHolder& v) { return UnpackAny(bytes, v); }
bool Unpack(std::string_view bytes, ChatLines& v) { return UnpackAny(bytes, v); }
bool Unpack(std::string_view bytes, ChatLine& v) { return UnpackAny(bytes, v); }

}  // namespace gx::cluster
