/*
 * Helpers between the room networking code and ENet: a monotonic clock, one-time library start-up,
 * address conversion and packet sending. EnsureEnetInitialized has to succeed before a host is
 * created, and SendBytes builds its packet through MakePacket on the channel that matches the
 * delivery mode.
 */
#include "platform/net/EnetUtil.h"

#include <arpa/inet.h>

#include <chrono>
#include <cstdlib>
#include <mutex>

#include "platform/net/RoomProtocol.h"

namespace gx {

uint64_t SteadyNanos() {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
}

bool EnsureEnetInitialized() {
    static std::once_flag once;
    static bool ok = false;
    // Concurrent first callers wait here until ok is settled. A failed start is remembered too, so
    // later calls return false without another try.
    std::call_once(once, [] {
        ok = enet_initialize() == 0;
        if (ok) std::atexit(enet_deinitialize);
    });
    return ok;
}

std::string AddressToString(const ENetAddress& address) {
    char ip[INET_ADDRSTRLEN] = {};
    in_addr in{};
    in.s_addr = address.host;
    inet_ntop(AF_INET, &in, ip, sizeof ip);
    return std::string(ip) + ":" + std::to_string(address.port);
}

bool ResolveAddress(const std::string& host, uint16_t port, ENetAddress& out, std::string* error) {
    out.port = port;
    // The numeric form is tried first, so a dotted address needs no name lookup, which can block.
    if (enet_address_set_host_ip(&out, host.c_str()) != 0 && enet_address_set_host(&out, host.c_str()) != 0) {
        if (error) *error = "cannot resolve address '" + host + "'";
        return false;
    }
    return true;
}

void KeepThrottleOpen(ENetPeer* peer) {
    enet_peer_throttle_configure(peer, ENET_PEER_PACKET_THROTTLE_INTERVAL, ENET_PEER_PACKET_THROTTLE_SCALE,
                                 0);
}

ENetPacket* MakePacket(std::span<const uint8_t> bytes, bool reliable) {
    return enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
}

bool SendBytes(ENetPeer* peer, std::span<const uint8_t> bytes, bool reliable) {
    ENetPacket* packet = MakePacket(bytes, reliable);
    if (packet == nullptr) return false;
    if (enet_peer_send(peer, reliable ? kReliableChannel : kUnreliableChannel, packet) != 0) {
        // ENet takes the packet over only when the send succeeds; after a failure it would leak.
        enet_packet_destroy(packet);
        return false;
    }
    return true;
}

}  // namespace gx
