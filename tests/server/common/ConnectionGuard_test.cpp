#include "common/ConnectionGuard.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace gx::test
