#include "common/ConnectionGuard.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>

#include "common/EnetWire.h"

namespace gx {
namespace {

using enetwire::PayloadLength;
using enetwire::Read16;
using enetwire::Read32;

// The guard of the host being serviced on this thread; ENet's intercept hook carries no user data.
thread_local ConnectionGuard* tCurrent = nullptr;

// Room for a few hundred whole messages waiting to be handed over, per peer.
constexpr size_t kWaitingMessagesPerPeer = 256;
constexpr uint32_t kSweepIntervalMs = 10;

// Milliseconds from `since` to `now` on ENet's wrapping clock; a mark just ahead of `now` reads as 0.
uint32_t Elapsed(uint32_t now, uint32_t since) {
    // Unsigned subtraction survives the wrap: now 5 and since 0xFFFFFFFB give 10. Marks are stored
    // with the lowest bit set and so can be 1 ahead; now 100 and since 101 give 0xFFFFFFFF, which
    // reads as 0.
    const uint32_t d = now - since;
    return d > 0x80000000u ? 0 : d;
}

bool IsFragment(uint8_t command) {
    return command == ENET_PROTOCOL_COMMAND_SEND_FRAGMENT ||
           command == ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE_FRAGMENT;
}

bool IsLive(const ENetPeer& peer) {
    return peer.state == ENET_PEER_STATE_CONNECTED || peer.state == ENET_PEER_STATE_DISCONNECT_LATER ||
           peer.state == ENET_PEER_STATE_DISCONNECTING;
}

}  // namespace

void ConnectionGuard::Attach(ENetHost* host) {
    host_ = host;
    lastHeard_.assign(host->peerCount, 0);
    pending_.assign(host->peerCount, Pending{});
    host->intercept = &ConnectionGuard::Intercept;
    lastSweep_ = enet_time_get();
    // For example, a 2048 byte message limit allows 524288 waiting bytes per peer.
    host->maximumWaitingData = std::max<size_t>(settings_.maxMessageSize, 1) * kWaitingMessagesPerPeer;
}

int ConnectionGuard::Service(ENetEvent* event, uint32_t timeoutMs) {
    // Set only for the duration of the call; outside it Intercept() lets datagrams through
    // unexamined.
    tCurrent = this;
    const int rc = enet_host_service(host_, event, timeoutMs);
    tCurrent = nullptr;
    if (Elapsed(host_->serviceTime, lastSweep_) >= kSweepIntervalMs) SweepPending();
    return rc;
}

void ConnectionGuard::Configure(ENetPeer* peer) const {
    enet_peer_ping_interval(peer, settings_.pingIntervalMs);
}

int ENET_CALLBACK ConnectionGuard::Intercept(ENetHost* host, ENetEvent*) {
    ConnectionGuard* guard = tCurrent;
    if (guard == nullptr || guard->host_ != host) return 0;
    return guard->Inspect() ? 1 : 0;
}

// The id is only what the datagram claims, so the slot must be in use and its address and port
// must match the source. A connect request carries an id that is no slot and gives null.
ENetPeer* ConnectionGuard::Sender(uint16_t peerId) const {
    if (peerId >= host_->peerCount) return nullptr;
    ENetPeer* peer = &host_->peers[peerId];
    if (peer->state == ENET_PEER_STATE_DISCONNECTED || peer->state == ENET_PEER_STATE_ZOMBIE) return nullptr;
    const ENetAddress& from = host_->receivedAddress;
    return peer->address.host == from.host && peer->address.port == from.port ? peer : nullptr;
}

bool ConnectionGuard::Inspect() {
    const uint8_t* data = host_->receivedData;
    const size_t length = host_->receivedDataLength;
    if (length < sizeof(uint16_t)) return false;  // ENet ignores it too
    const uint16_t field = Read16(data);
    if ((field & ENET_PROTOCOL_HEADER_FLAG_COMPRESSED) != 0) return false;  // no compressor: ENet ignores it
    const uint16_t peerId = field & ~(ENET_PROTOCOL_HEADER_FLAG_MASK | ENET_PROTOCOL_HEADER_SESSION_MASK);
    size_t at =
        (field & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) != 0 ? sizeof(ENetProtocolHeader) : sizeof(uint16_t);
    if (host_->checksum != nullptr) at += sizeof(enet_uint32);

    ENetPeer* sender = Sender(peerId);
    if (sender != nullptr) {
        lastHeard_[sender->incomingPeerID] = host_->serviceTime | 1;
        // ENet pings a peer when it has had no acknowledgement for a ping interval, even one that
        // streams to us all the time: a ping and its answer are two more datagrams every interval.
        // Hearing from a peer at all is what the ping would find out.
        sender->lastReceiveTime = host_->serviceTime;
    }

    while (at + sizeof(ENetProtocolCommandHeader) <= length) {
        const uint8_t command = data[at] & ENET_PROTOCOL_COMMAND_MASK;
        if (command == ENET_PROTOCOL_COMMAND_NONE || command >= ENET_PROTOCOL_COMMAND_COUNT) break;
        const size_t size = enet_protocol_command_size(command);
        if (size == 0 || at + size > length) break;
        if (command == ENET_PROTOCOL_COMMAND_CONNECT && peerId == ENET_PROTOCOL_MAXIMUM_PEER_ID) {
            const uint32_t address = host_->receivedAddress.host;
            if (pendingTotal_ >= settings_.maxPending ||
                pendingByAddress_[address] >= settings_.maxPendingPerAddress) {
                stats_.connectsRefused++;
                return true;
            }
            ++pendingTotal_;
            ++pendingByAddress_[address];
        }
        if (IsFragment(command) &&
            Read32(data + at + offsetof(ENetProtocolSendFragment, totalLength)) > settings_.maxMessageSize) {
            stats_.oversized++;
            if (sender != nullptr &&
                std::find(oversized_.begin(), oversized_.end(), sender) == oversized_.end()) {
                oversized_.push_back(sender);
            }
            return true;
        }
        at += size + PayloadLength(command, data + at);
    }
    return false;
}

void ConnectionGuard::SweepPending() {
    const uint32_t now = host_->serviceTime;
    lastSweep_ = now;
    pendingByAddress_.clear();
    pendingTotal_ = 0;
    for (size_t i = 0; i < host_->peerCount; ++i) {
        ENetPeer& peer = host_->peers[i];
        if (!IsLive(peer)) lastHeard_[i] = 0;
        if (peer.state != ENET_PEER_STATE_ACKNOWLEDGING_CONNECT) {
            pending_[i] = Pending{};
            continue;
        }
        // A different connectID means the slot was reused, so the new connection gets its full
        // time.
        if (pending_[i].since == 0 || pending_[i].connectId != peer.connectID)
            pending_[i] = {peer.connectID, now | 1};
        if (Elapsed(now, pending_[i].since) >= settings_.pendingTimeoutMs) {
            enet_peer_reset(&peer);
            pending_[i] = Pending{};
            stats_.pendingExpired++;
            continue;
        }
        ++pendingTotal_;
        // Only connections that survived the timeout are counted again.
        ++pendingByAddress_[peer.address.host];
    }
}

std::vector<ENetPeer*> ConnectionGuard::TakeSilent() {
    std::vector<ENetPeer*> silent;
    if (host_ == nullptr) return silent;
    const uint32_t now = host_->serviceTime;
    for (size_t i = 0; i < host_->peerCount; ++i) {
        ENetPeer& peer = host_->peers[i];
        if (!IsLive(peer)) continue;
        // Without this a newly connected peer would be measured from 0 and could be reported at
        // once.
        if (lastHeard_[i] == 0) lastHeard_[i] = now | 1;  // connected since the last look
        if (Elapsed(now, lastHeard_[i]) > settings_.silenceTimeoutMs) {
            silent.push_back(&peer);
            // Clearing the mark keeps the peer from being reported again on the next call; if it
            // stays, its silence is timed afresh.
            lastHeard_[i] = 0;
        }
    }
    return silent;
}

// Leaves the list empty, so each entry is handed over once.
std::vector<ENetPeer*> ConnectionGuard::TakeOversized() { return std::exchange(oversized_, {}); }

}  // namespace gx
