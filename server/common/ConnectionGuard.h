#pragma once

#include <enet/enet.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace gx {

// What a service's host tolerates below its own message handling; the member initialisers are the
// defaults.
struct ConnectionGuardSettings {
    size_t maxMessageSize = 4096;      // bytes of one reassembled packet
    size_t maxPendingPerAddress = 8;   // connection requests not yet finished, per IP address
    size_t maxPending = 256;           // the same, over all addresses
    uint32_t pendingTimeoutMs = 2000;  // an unfinished connection request is dropped after this
    uint32_t silenceTimeoutMs = 1000;  // a connected peer that sends nothing this long is gone
    uint32_t pingIntervalMs = 100;     // how often a quiet peer is pinged, so live ones always answer
};

// Guards one ENet host against what ENet itself would let through: floods of connection requests
// that are never finished, fragments of packets larger than the service accepts (ENet reserves the
// whole packet on the first fragment), and peers that vanished without a word (ENet notices those
// only after seconds). It sees every datagram through ENet's intercept hook, before ENet acts on it.
//
// Use: Attach once after creating the host, call Service instead of enet_host_service, Configure
// each new peer, and after each Service take the peers to drop with TakeSilent / TakeOversized.
class ConnectionGuard {
public:
    explicit ConnectionGuard(ConnectionGuardSettings settings = {}) : settings_(settings) {}

    void Attach(ENetHost* host);
    int Service(ENetEvent* event, uint32_t timeoutMs);
    void Configure(ENetPeer* peer) const;

    // Connected peers silent for longer than the silence timeout.
    std::vector<ENetPeer*> TakeSilent();
    // Peers that started a packet larger than the message limit (their datagrams were ignored).
    std::vector<ENetPeer*> TakeOversized();

    // After each Service: hands every oversized peer to `dropOversized`, and at most every 50 ms every
    // silent one to `dropSilent`; the service, which knows its clients, lets them go.
    template <class DropOversized, class DropSilent>
    void DropFlagged(double nowSeconds, DropOversized&& dropOversized, DropSilent&& dropSilent) {
        for (ENetPeer* peer : TakeOversized()) dropOversized(peer);
        if (nowSeconds - lastSilenceCheck_ < kSilenceCheckSeconds) return;
        lastSilenceCheck_ = nowSeconds;
        for (ENetPeer* peer : TakeSilent()) dropSilent(peer);
    }

    struct Stats {
        uint64_t connectsRefused = 0;  // connection requests over a pending limit, ignored
        uint64_t pendingExpired = 0;   // unfinished connection requests dropped
        uint64_t oversized = 0;        // datagrams carrying a fragment of an over-limit packet
    };
    const Stats& GetStats() const { return stats_; }
    const ConnectionGuardSettings& Settings() const { return settings_; }

private:
    static constexpr double kSilenceCheckSeconds = 0.05;
    double lastSilenceCheck_ = -1;
    static int ENET_CALLBACK Intercept(ENetHost* host, ENetEvent* event);
    bool Inspect();  // true when the datagram in host_->receivedData must be ignored
    ENetPeer* Sender(uint16_t peerId) const;
    void SweepPending();

    struct Pending {
        uint32_t connectId = 0;
        uint32_t since = 0;
    };

    ConnectionGuardSettings settings_;
    ENetHost* host_ = nullptr;
    std::vector<uint32_t> lastHeard_;  // by peer index, in ENet's clock
    std::vector<Pending> pending_;     // by peer index
    std::map<uint32_t, size_t> pendingByAddress_;
    size_t pendingTotal_ = 0;
    std::vector<ENetPeer*> oversized_;
    uint32_t lastSweep_ = 0;
    Stats stats_;
};

}  // namespace gx
