#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/RoomProtocol.h"

namespace gx {

// What the processes of a cluster keep in Redis, the keys they keep it under, and the one
// encoding for every value (the wire codec, so values are bounds-checked when read back).
namespace cluster {

// One gx-server as the others see it.
struct ServerEntry {
    std::string id;  // "host:roomPort", unique in the cluster
    std::string host;
    uint16_t roomPort = 0;
    uint16_t chatPort = 0;
    uint32_t clients = 0;  // connections, the lobby's included
    uint32_t players = 0;  // of those, the ones in rooms: what the process works for
    uint32_t capacity = 0;
    uint32_t rooms = 0;

    template <class V>
    void Visit(V& v) {
        v(id, wire::kMaxName);
        v(host, wire::kMaxName);
        v(roomPort);
        v(chatPort);
        v(clients);
        v(players);
        v(capacity);
        v(rooms);
    }
};

// Who a room's chat pass belongs to.
struct PassHolder {
    std::string room;
    std::string nickname;
    template <class V>
    void Visit(V& v) {
        v(room, wire::kMaxName);
        v(nickname, wire::kMaxName);
    }
};

// Chat lines published by one chat process, for the others.
struct ChatLines {
    std::string origin;
    std::vector<std::string> senders;
    std::vector<std::string> messages;
    template <class V>
    void Visit(V& v) {
        v(origin, wire::kMaxName);
        v(senders, 4096, wire::kMaxName);
        v(messages, 4096, wire::kMaxText);
    }
};

struct ChatLine {
    std::string sender;
    std::string message;
    template <class V>
    void Visit(V& v) {
        v(sender, wire::kMaxName);
        v(message, wire::kMaxText);
    }
};

inline constexpr const char* kServersKey = "gx:servers";      // set of server ids
inline constexpr const char* kRevokedChannel = "gx:revoked";  // digests of revoked chat passes
inline std::string ServerKey(std::string_view id) { return "gx:server:" + std::string(id); }
inline std::string RoomsKey(std::string_view id) { return "gx:rooms:" + std::string(id); }
inline std::string RoomNameKey(std::string_view name) { return "gx:room:" + std::string(name); }
inline std::string PassKey(std::string_view digest) { return "gx:pass:" + std::string(digest); }
inline std::string ChatChannel(std::string_view channel) { return "gx:chat:" + std::string(channel); }
inline std::string HistoryKey(std::string_view channel) { return "gx:history:" + std::string(channel); }

// Passes are secrets: Redis holds only their SHA-256, as 64 hexadecimal digits.
std::string PassDigest(std::string_view pass);

std::string Pack(const ServerEntry& v);
std::string Pack(const RoomInfo& v);
std::string Pack(const PassHolder& v);
std::string Pack(const ChatLines& v);
std::string Pack(const ChatLine& v);
bool Unpack(std::string_view bytes, ServerEntry& v);
bool Unpack(std::string_view bytes, RoomInfo& v);
bool Unpack(std::string_view bytes, PassHolder& v);
bool Unpack(std::string_view bytes, ChatLines& v);
bool Unpack(std::string_view bytes, ChatLine& v);

}  // namespace cluster
}  // namespace gx
