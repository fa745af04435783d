#include "BareForwarder.h"

#include <algorithm>

#include "platform/net/EnetUtil.h"

namespace gx {

BareForwarder::~BareForwarder() {
    if (host_ != nullptr) enet_host_destroy(host_);
}

bool BareForwarder::Start(size_t maxPeers, std::string* error) {
    EnsureEnetInitialized();
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    address.port = 0;
    host_ = enet_host_create(&address, std::min<size_t>(maxPeers, ENET_PROTOCOL_MAXIMUM_PEER_ID), 2, 0, 0);
    if (host_ == nullptr) {
        if (error) *error = "cannot bind the bare forwarder";
        return false;
    }
    enet_socket_set_option(host_->socket, ENET_SOCKOPT_RCVBUF, 4 << 20);
    enet_socket_set_option(host_->socket, ENET_SOCKOPT_SNDBUF, 4 << 20);
    ENetAddress bound{};
    enet_socket_get_address(host_->socket, &bound);
    port_ = bound.port;
    maxGroups_ = maxPeers;
    return true;
}

void BareForwarder::Join(ENetPeer* peer, uint32_t group) {
    if (group >= maxGroups_) {  // more groups than peers: not a load client of ours
        enet_peer_reset(peer);
        return;
    }
    if (groups_.size() <= group) groups_.resize(group + 1);
    groups_[group].push_back(peer);
    peer->data = reinterpret_cast<void*>(static_cast<uintptr_t>(group));
    KeepThrottleOpen(peer);
}

void BareForwarder::Service(uint32_t timeoutMs) {
    ENetEvent event;
    int rc = enet_host_service(host_, &event, timeoutMs);
    while (rc > 0) {
        if (event.type == ENET_EVENT_TYPE_CONNECT) {
            Join(event.peer, event.data);
        } else if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
            auto& members = groups_[reinterpret_cast<size_t>(event.peer->data)];
            std::erase(members, event.peer);
        } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
            ENetPacket* packet = event.packet;
            for (ENetPeer* p : groups_[reinterpret_cast<size_t>(event.peer->data)]) {
                if (p != event.peer && enet_peer_send(p, event.channelID, packet) == 0) relayed_++;
            }
            ReleaseIfUnsent(packet);
        }
        rc = enet_host_check_events(host_, &event);
    }
    enet_host_flush(host_);
}

}  // namespace gx
