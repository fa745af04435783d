#pragma once

#include <enet/enet.h>

#include <cstdint>
#include <string>
#include <vector>

namespace gx {

// The yardstick for the room service: an ENet host that relays each packet to the other peers
// of its group (the number each peer connects with), with no protocol, rooms or checks at all.
class BareForwarder {
public:
    BareForwarder() = default;
    ~BareForwarder();
    BareForwarder(const BareForwarder&) = delete;
    BareForwarder& operator=(const BareForwarder&) = delete;

    bool Start(size_t maxPeers, std::string* error);
    uint16_t Port() const { return port_; }
    void Service(uint32_t timeoutMs);
    uint64_t Relayed() const { return relayed_; }

private:
    void Join(ENetPeer* peer, uint32_t group);

    ENetHost* host_ = nullptr;
    uint16_t port_ = 0;
    size_t maxGroups_ = 0;
    std::vector<std::vector<ENetPeer*>> groups_;
    uint64_t relayed_ = 0;
};

}  // namespace gx
