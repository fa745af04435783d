#pragma once

#include <enet/enet.h>

#include <cstdint>
#include <span>
#include <string>

namespace gx {

// Monotonic clock in nanoseconds, the time base of the services and clients.
uint64_t SteadyNanos();

// enet_initialize once per process, whoever asks first; deinitialised at exit.
bool EnsureEnetInitialized();

std::string AddressToString(const ENetAddress& address);

// Resolves "127.0.0.1" style hosts; false with a message on failure.
bool ResolveAddress(const std::string& host, uint16_t port, ENetAddress& out, std::string* error);

// Car states are small and frequent; ENet's default throttle drops unreliable packets whenever
// the round trip wobbles (even on loopback under load), so keep it fully open.
void KeepThrottleOpen(ENetPeer* peer);

ENetPacket* MakePacket(std::span<const uint8_t> bytes, bool reliable);

// Queues bytes to one peer; reliable traffic goes on channel 0, unreliable on channel 1.
bool SendBytes(ENetPeer* peer, std::span<const uint8_t> bytes, bool reliable);

// Queues one packet to a peer; the packet is freed by ENet once every peer has sent it.
// Call ReleaseIfUnsent after a fan-out in case no peer took it.
inline void ReleaseIfUnsent(ENetPacket* packet) {
    if (packet != nullptr && packet->referenceCount == 0) enet_packet_destroy(packet);
}

}  // namespace gx
