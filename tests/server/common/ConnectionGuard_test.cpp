#include "common/ConnectionGuard.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "server/NetHarness.h"

namespace gx::test {
namespace {

// Never-finished connection requests: ENet hosts that send their requests and then never listen.
struct ConnectFlood {
    std::vector<ENetHost*> hosts;
    ~ConnectFlood() {
        for (ENetHost* h : hosts) enet_host_destroy(h);
    }
    // False when the source address cannot be bound on this machine.
    bool Send(const char* from, uint16_t port, int requests) {
        EnsureEnetInitialized();
        ENetAddress source{};
        enet_address_set_host_ip(&source, from);
        ENetAddress target{};
        enet_address_set_host_ip(&target, "127.0.0.1");
        target.port = port;
        while (requests > 0) {
            const int batch = std::min(requests, 4000);
            ENetHost* h = enet_host_create(&source, batch, kRoomChannelCount, 0, 0);
            if (h == nullptr) return false;
            hosts.push_back(h);
            for (int i = 0; i < batch; ++i) enet_host_connect(h, &target, kRoomChannelCount, 0);
            enet_host_flush(h);
            requests -= batch;
        }
        return true;
    }
};

TEST(ConnectionGuard, AFloodOfUnfinishedRequestsFromOneAddressLeavesRoomForOthers) {
    RoomServiceSettings s = TestSettings();
    s.maxClients = 64;
    NetHarness net(s);
    ASSERT_TRUE(net.started) << net.startError;
    ConnectFlood flood;
    if (!flood.Send("127.0.0.2", net.service.Port(), 500)) GTEST_SKIP() << "127.0.0.2 cannot be bound here";
    net.RunFor(0.1);  // the service takes in the flood first

    TestClient& player = net.AddClient("Honest");
    // A margin well above the figure measured by the load tool, well below ENet's own expiry.
    EXPECT_TRUE(net.RunUntil([&] { return player.client.IsConnectedAndReady(); }, 3.0));
    EXPECT_GT(net.service.Guard().connectsRefused, 0u);
}

TEST(ConnectionGuard, UnfinishedRequestsExpireQuickly) {
    RoomServiceSettings s = TestSettings();
    s.guard.pendingTimeoutMs = 200;
    NetHarness net(s);
    ASSERT_TRUE(net.started) << net.startError;
    ConnectFlood flood;
    ASSERT_TRUE(flood.Send("127.0.0.1", net.service.Port(), 4));
    ASSERT_TRUE(net.RunUntil([&] { return net.service.Guard().pendingExpired == 4; }))
        << net.service.Guard().pendingExpired << " " << net.service.Guard().connectsRefused;
}

TEST(ConnectionGuard, APacketLargerThanTheMessageLimitIsRefusedAtItsFirstFragment) {
    NetHarness net;
    ASSERT_TRUE(net.started) << net.startError;
    TestClient& calm = net.Connected("calm");
    RawPeer raw(net.service.Port());
    net.raw.push_back(&raw);
    ASSERT_TRUE(net.RunUntil([&] { return raw.connected; }));
    raw.Hello();
    ASSERT_TRUE(net.RunUntil([&] { return !raw.received.empty(); }));

    // The first fragments of a 1 MiB message leave, then the sender goes quiet, as an attacker would.
    std::vector<uint8_t> huge(1 << 20, 0);
    huge[0] = static_cast<uint8_t>(RoomMsg::Ping);
    raw.Send(huge);
    enet_host_flush(raw.host);
    raw.paused = true;
    ASSERT_TRUE(net.RunUntil([&] { return net.LogHas("message too large"); }));
    EXPECT_GT(net.service.Guard().oversized, 0u);
    EXPECT_EQ(net.service.GetStats().violations, 1u);
    EXPECT_TRUE(calm.client.IsConnectedAndReady());
}

// A guarded host and one plain ENet peer, each serviced by hand.
struct GuardedPair {
    ConnectionGuard guard;
    ENetHost* server = nullptr;
    ENetHost* client = nullptr;
    ENetPeer* peer = nullptr;  // the client's view of the server
    bool connected = false;

    GuardedPair() {
        EnsureEnetInitialized();
        ENetAddress address{};
        enet_address_set_host_ip(&address, "127.0.0.1");
        server = enet_host_create(&address, 4, 2, 0, 0);
        client = enet_host_create(nullptr, 1, 2, 0, 0);
        if (server == nullptr || client == nullptr) return;
        guard.Attach(server);
        enet_socket_get_address(server->socket, &address);
        peer = enet_host_connect(client, &address, 2, 0);
        // Only the server's pings are counted here, not its acknowledgements of the client's.
        enet_peer_ping_interval(peer, 60'000);
    }
    ~GuardedPair() {
        if (client != nullptr) enet_host_destroy(client);
        if (server != nullptr) enet_host_destroy(server);
    }
    // Services both for `seconds`; with `streaming` the client sends a state every 10 ms.
    void Run(double seconds, bool streaming) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            ENetEvent e;
            while (guard.Service(&e, 0) > 0) {
                if (e.type == ENET_EVENT_TYPE_CONNECT) guard.Configure(e.peer);
                if (e.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(e.packet);
            }
            while (enet_host_service(client, &e, 0) > 0) {
                if (e.type == ENET_EVENT_TYPE_CONNECT) connected = true;
                if (e.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(e.packet);
            }
            if (streaming && connected) SendBytes(peer, std::vector<uint8_t>(48, 1), false);
            enet_host_flush(client);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
};

// A peer that keeps talking is not pinged: the ping and its answer would only be two more datagrams.
// One that falls quiet is, so that a live one still answers before the silence timeout.
TEST(ConnectionGuard, OnlyAQuietPeerIsPinged) {
    GuardedPair pair;
    ASSERT_NE(pair.peer, nullptr);
    pair.Run(0.3, false);
    ASSERT_TRUE(pair.connected);
    pair.Run(1.2, true);  // past the connection's own reliable traffic, bandwidth limits included

    const uint32_t before = pair.server->totalSentPackets;
    pair.Run(0.5, true);
    EXPECT_EQ(pair.server->totalSentPackets, before);  // pinged every 100 ms otherwise

    const uint32_t quiet = pair.server->totalSentPackets;
    pair.Run(0.5, false);
    EXPECT_GE(pair.server->totalSentPackets - quiet, 3u);
    EXPECT_TRUE(pair.guard.TakeSilent().empty());
}

}  // namespace
}  // namespace gx::test
