#pragma once

// Reading ENet's own datagrams, for the guard that inspects them and the tools that forge them.

#include <enet/enet.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace gx::enetwire {

inline uint16_t Read16(const uint8_t* at) {
    uint16_t v;
    std::memcpy(&v, at, sizeof v);
    return ENET_NET_TO_HOST_16(v);
}

inline uint32_t Read32(const uint8_t* at) {
    uint32_t v;
    std::memcpy(&v, at, sizeof v);
    return ENET_NET_TO_HOST_32(v);
}

// Bytes of payload that follow a command of this kind, read from its fixed part.
inline size_t PayloadLength(uint8_t command, const uint8_t* at) {
    switch (command) {
        case ENET_PROTOCOL_COMMAND_SEND_RELIABLE:
            return Read16(at + offsetof(ENetProtocolSendReliable, dataLength));
        case ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE:
            return Read16(at + offsetof(ENetProtocolSendUnreliable, dataLength));
        case ENET_PROTOCOL_COMMAND_SEND_UNSEQUENCED:
            return Read16(at + offsetof(ENetProtocolSendUnsequenced, dataLength));
        case ENET_PROTOCOL_COMMAND_SEND_FRAGMENT:
        case ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE_FRAGMENT:
            return Read16(at + offsetof(ENetProtocolSendFragment, dataLength));
        default:
            return 0;
    }
}

}  // namespace gx::enetwire
