#include <gtest/gtest.h>

#include "room/RoomService.h"
#include "server/NetHarness.h"

namespace gx::test {
namespace {

constexpr int32_t kCity = 2;

RoomServiceSettings Grace(double seconds) {
    RoomServiceSettings s = TestSettings();
    s.rejoinGraceSeconds = seconds;
    return s;
}

// Two players in a room playing a level; A (the master) has a car, a buffered call and a lap count.
class RejoinTest : public ::testing::Test {
protected:
    explicit RejoinTest(double graceSeconds = 60) : net(Grace(graceSeconds)) {}

    void SetUp() override {
        ASSERT_TRUE(net.started) << net.startError;
        RoomConnectSettings connect;
        connect.silenceTimeoutMs = 1500;  // so the test's dropped client notices soon after it wakes
        a = &net.AddClient("A", connect);
        b = &net.AddClient("B", connect);
        ASSERT_TRUE(
            net.RunUntil([&] { return a->client.IsConnectedAndReady() && b->client.IsConnectedAndReady(); }));
        a->client.CreateRoom("R", {});
        ASSERT_TRUE(net.RunUntil([&] { return a->client.InRoom(); }));
        b->client.JoinRoom("R");
        ASSERT_TRUE(net.RunUntil([&] { return b->client.InRoom(); }));
        a->client.LoadLevel(kCity);
        car = a->client.Instantiate("Player Cars/Sedan", {1, 2, 3}, {0, 0, 0, 1});
        a->client.Rpc(car, "NetworkPlayerSpawned", RpcTarget::OthersBuffered);
        a->client.SetLocalPlayerProperties({{"laps", int32_t{2}}});
        ASSERT_TRUE(net.RunUntil(
            [&] { return b->heard.Heard("props:A") && b->heard.Heard("rpc:NetworkPlayerSpawned"); }));
    }

    // A's network goes dark long enough for the service to let its connection go.
    void DropA() {
        a->paused = true;
        ASSERT_TRUE(net.RunUntil([&] { return b->heard.Heard("away:A"); }, 5.0));
    }

    NetHarness net;
    TestClient* a = nullptr;
    TestClient* b = nullptr;
    int32_t car = 0;
};

TEST_F(RejoinTest, ADroppedPlayerIsAwayThenGetsItsPlaceObjectsAndPropertiesBack) {
    const int32_t actor = a->client.LocalActor();
    DropA();
    // The others keep the car and the player; the master passes on as on a leave.
    EXPECT_FALSE(b->heard.Heard("gone:A"));
    EXPECT_TRUE(b->heard.destroyed.empty());
    EXPECT_TRUE(b->client.IsMasterClient());
    EXPECT_EQ(b->client.OwnerOf(car), actor);
    ASSERT_NE(b->client.FindPlayer(actor), nullptr);
    b->client.Rpc(1001, "WhileAway", RpcTarget::OthersBuffered);
    net.RunFor(0.2);

    a->paused = false;
    ASSERT_TRUE(net.RunUntil([&] { return a->heard.Heard("rejoined"); }, 10.0));
    EXPECT_TRUE(a->heard.Heard("reconnecting"));
    EXPECT_FALSE(a->heard.Heard("disconnected"));
    EXPECT_TRUE(a->client.InRoom());
    EXPECT_EQ(a->client.LocalActor(), actor);
    EXPECT_TRUE(a->client.IsMine(car));
    EXPECT_FALSE(a->client.IsMasterClient());  // a returning player does not take master back
    EXPECT_EQ(a->client.LocalPlayerProperties().at("laps"), NetValue{int32_t{2}});
    // Only what was sent while away is replayed: not its own car, not what it had already heard.
    EXPECT_TRUE(a->heard.instantiated.empty());
    EXPECT_EQ(a->heard.Count("rpc:WhileAway"), 1);
    ASSERT_TRUE(net.RunUntil([&] { return b->heard.Heard("back:A"); }));

    // Its streams flow again, as the car's owner.
    const size_t before = b->heard.streams.size();
    const uint8_t pose[] = {7};
    a->client.SendStream(car, pose, true);
    EXPECT_TRUE(net.RunUntil([&] { return b->heard.streams.size() > before; }));
}

struct Refusal {
    const char* name;
    std::string token;  // empty: the right one
    int32_t actorOffset;
};

TEST_F(RejoinTest, ARejoinWithAWrongTokenOrActorIsRefusedAndThePlaceStaysHeld) {
    const int32_t actor = a->client.LocalActor();
    DropA();
    for (const Refusal& r : {Refusal{"wrong token", std::string(32, '0'), 0}, Refusal{"empty token", "", 0},
                             Refusal{"someone else's place", "", 1}}) {
        RawPeer raw(net.service.Port());
        net.raw.push_back(&raw);
        ASSERT_TRUE(net.RunUntil([&] { return raw.connected; })) << r.name;
        raw.Hello("A");
        raw.Send(EncodeMessage(msg::RejoinRoom{"R", actor + r.actorOffset, r.token}));
        bool refused = false;
        net.RunUntil([&] {
            std::vector<std::span<const uint8_t>> messages;
            for (const auto& packet : raw.received) {
                if (!SplitBatch(packet, messages)) messages = {std::span<const uint8_t>(packet)};
                for (auto bytes : messages) {
                    if (!bytes.empty() && bytes[0] == static_cast<uint8_t>(RoomMsg::OpFailed)) refused = true;
                    if (!bytes.empty() && bytes[0] == static_cast<uint8_t>(RoomMsg::JoinedRoom)) return true;
                }
            }
            return refused;
        });
        net.raw.pop_back();
        EXPECT_TRUE(refused) << r.name;
    }
    EXPECT_FALSE(b->heard.Heard("back:A"));
    EXPECT_FALSE(b->heard.Heard("gone:A"));
    // The token never reaches the log.
    for (const auto& line : net.log) EXPECT_EQ(line.find(std::string(32, '0')), std::string::npos) << line;
    a->paused = false;
    EXPECT_TRUE(net.RunUntil([&] { return a->heard.Heard("rejoined"); }, 10.0));
}

TEST_F(RejoinTest, AGoodbyeOrAMatchNotYetPlayingIsANormalLeave) {
    b->client.Disconnect();  // a goodbye, not a timeout
    ASSERT_TRUE(net.RunUntil([&] { return a->heard.Heard("gone:B"); }));
    EXPECT_FALSE(a->heard.Heard("away:B"));

    TestClient& c = net.Connected("C");
    TestClient& d = net.Connected("D");
    c.client.CreateRoom("Lobby room", {});
    ASSERT_TRUE(net.RunUntil([&] { return c.client.InRoom(); }));
    d.client.JoinRoom("Lobby room");
    ASSERT_TRUE(net.RunUntil([&] { return d.client.InRoom(); }));
    d.paused = true;  // no level loaded: nothing to come back to
    ASSERT_TRUE(net.RunUntil([&] { return c.heard.Heard("gone:D"); }, 5.0));
    EXPECT_FALSE(c.heard.Heard("away:D"));
}

class ShortGraceTest : public RejoinTest {
protected:
    ShortGraceTest() : RejoinTest(0.5) {}
};

TEST_F(ShortGraceTest, AfterTheGracePeriodThePlaceIsFreedAndTheRejoinRefused) {
    DropA();
    ASSERT_TRUE(net.RunUntil([&] { return b->heard.Heard("gone:A"); }, 3.0));
    EXPECT_EQ(b->heard.destroyed, std::vector<int32_t>{car});
    a->paused = false;
    ASSERT_TRUE(net.RunUntil([&] { return a->heard.Heard("disconnected"); }, 10.0));
    EXPECT_TRUE(a->heard.Heard("reconnecting"));
    EXPECT_FALSE(a->heard.Heard("rejoined"));
    EXPECT_NE(a->heard.disconnectMessage.find("could not get back into the room"), std::string::npos)
        << a->heard.disconnectMessage;
}

}  // namespace
}  // namespace gx::test
