// The engine side of networking against the real room service: two game clients in one process.
#include "platform/network/NetworkSystem.h"

#include <gtest/gtest.h>

#include "NetHarness.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Platform.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Statics.h"
#include "platform/net/RoomClient.h"
#include "platform/network/NetworkView.h"
#include "platform/network/Stream.h"

namespace gx::test {
namespace {

// A networked value: the owner writes it, copies read it.
class Beacon : public Component {
public:
    int value = 0;
    std::string lastHonk;
    // The same call serves both directions: it writes value on the owner's side and fills it in on
    // a copy's.
    void OnSerialize(Stream& s) override { s.Serialize(value); }
};

// One complete game. The order of members matters: the engine is built on the platform and net
// refers into the engine, so each needs the one above it and is destroyed before it.
struct Game {
    std::unique_ptr<Platform> platform = Platform::CreateHeadless();
    std::unique_ptr<Engine> engine = std::make_unique<Engine>(*platform);
    NetworkSystem& net = engine->System<NetworkSystem>();
    RoomClient& client() { return platform->room(); }
    // Moves game time by a fixed sixtieth of a second, however long the pass really took.
    void Frame() { engine->Advance(1.0 / 60.0); }
    Beacon* FindBeacon() { return engine->FindObjectOfType<Beacon>(); }
};

class NetworkSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Clears the statics shared by the whole process before registering anything, so nothing
        // left by an earlier test is seen. Both engines already exist here, as fixture members are
        // built before SetUp.
        Statics::ResetAll();
        // One registration serves both games, because the builder receives the engine to build in.
        Resources::RegisterPrefab("Test/Beacon", [](Engine& e) {
            GameObject* o = e.CreateObject("Beacon");
            auto* beacon = o->AddComponent<Beacon>();
            auto* view = o->AddComponent<NetworkView>();
            view->observed.push_back(beacon);
            view->RegisterRpc("Honk", [beacon](const std::vector<NetValue>& args, const RpcInfo&) {
                // Checked before std::get, which would throw on another type. A call with no
                // argument or a different type leaves lastHonk as it was.
                if (!args.empty() && std::holds_alternative<std::string>(args[0]))
                    beacon->lastHonk = std::get<std::string>(args[0]);
            });
            return o;
        });
        // Both games register the same numbers for the same scenes, since LoadLevel passes a
        // number that each game has to resolve by itself. Both start in "Start", so seeing "Arena"
        // later proves a change.
        for (Game* g : {&a, &b}) {
            g->engine->RegisterScene(0, "Start", [](Engine&) {});
            g->engine->RegisterScene(1, "Arena", [](Engine& e) { e.CreateObject("ArenaFloor"); });
            g->engine->LoadScene("Start");
        }
    }
    void TearDown() override { Statics::ResetAll(); }

    // Stands in for the harness's own RunUntil, which would not advance the engines. Each pass
    // runs the service and then one frame of each game, and the condition is checked after that.
    bool RunUntil(const std::function<bool()>& done, double seconds = 5.0) {
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            harness.service.Service(1);
            a.Frame();
            b.Frame();
            if (done()) return true;
        }
        return false;
    }
    void Connect(Game& g, const std::string& nickname) {
        g.client().SetNickname(nickname);
        RoomConnectSettings s;
        s.port = harness.service.Port();
        // Set before connecting, so it is already in force when the room is joined; the level
        // checks rely on it.
        g.client().automaticallySyncScene = true;
        g.client().Connect(s);
    }

    NetHarness harness;
    Game a, b;
};

// The steps build on each other: Alpha creates the room and is its master, Bravo joins, and then
// come the copy, its stream, the call and the level. The level change is last, and the pointers to
// the two beacons are not used after it.
TEST_F(NetworkSystemTest, CopiesAreBuiltStreamedCalledAndFollowTheMastersLevel) {
    ASSERT_TRUE(harness.started) << harness.startError;
    Connect(a, "Alpha");
    Connect(b, "Bravo");
    ASSERT_TRUE(
        RunUntil([&] { return a.client().IsConnectedAndReady() && b.client().IsConnectedAndReady(); }));
    a.client().CreateRoom("R", RoomOptions{});
    ASSERT_TRUE(RunUntil([&] { return a.client().InRoom(); }));
    b.client().JoinRoom("R");
    ASSERT_TRUE(RunUntil([&] { return b.client().InRoom(); }));

    GameObject* mine = a.net.Instantiate("Test/Beacon", {1, 2, 3}, Quaternion::Identity());
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->name(), "Beacon(Clone)");
    EXPECT_TRUE(mine->GetComponent<NetworkView>()->isMine());
    ASSERT_TRUE(RunUntil([&] { return b.FindBeacon() != nullptr; })) << "the other client builds a copy";
    Beacon* copy = b.FindBeacon();
    EXPECT_FALSE(copy->GetComponent<NetworkView>()->isMine());
    EXPECT_EQ(copy->transform().position(), (Vector3{1, 2, 3}));

    mine->GetComponent<Beacon>()->value = 42;
    ASSERT_TRUE(RunUntil([&] { return copy->value == 42; })) << "the owner's stream reaches the copy";
    copy->value = 7;  // a copy's own writes never go out
    // Twelve or more frames could pass in this time, enough for a stray write to show; the
    // condition is false on purpose so that the full time is spent.
    RunUntil([] { return false; }, 0.2);
    EXPECT_EQ(mine->GetComponent<Beacon>()->value, 42);

    // The target All includes the caller, so both the copy and the original have to record the
    // honk.
    mine->GetComponent<NetworkView>()->RPC("Honk", RpcTarget::All, {std::string("beep")});
    ASSERT_TRUE(RunUntil(
        [&] { return copy->lastHonk == "beep" && mine->GetComponent<Beacon>()->lastHonk == "beep"; }));

    a.net.LoadLevel(1);
    ASSERT_TRUE(RunUntil([&] {
        return a.engine->activeScene().name == "Arena" && b.engine->activeScene().name == "Arena";
    })) << "every client follows the master's level";

    b.net.LoadLevel(0);  // not the master: ignored
    // An ignored request leaves nothing to wait for, so the test lets time pass and then checks
    // that both scenes are unchanged.
    RunUntil([] { return false; }, 0.2);
    EXPECT_EQ(a.engine->activeScene().name, "Arena");
    EXPECT_EQ(b.engine->activeScene().name, "Arena");
}

// Neither the service nor the second game is run here, so every result has to come from this
// client's own frames.
TEST_F(NetworkSystemTest, OfflineModeRunsEveryOperationLocally) {
    ASSERT_TRUE(a.client().SetOfflineMode(true));
    a.client().automaticallySyncScene = true;
    a.client().CreateRoom("Solo", RoomOptions{});
    // Accepts a room entered at once or within three frames. The bound turns a room that is not
    // entered into a failed assertion instead of a hang.
    for (int i = 0; i < 3 && !a.client().InRoom(); ++i) a.Frame();
    ASSERT_TRUE(a.client().InRoom());
    GameObject* mine = a.net.Instantiate("Test/Beacon", {}, Quaternion::Identity());
    ASSERT_NE(mine, nullptr);
    mine->GetComponent<NetworkView>()->RPC("Honk", RpcTarget::All, {std::string("solo")});
    a.net.LoadLevel(1);
    // The call and the level load were both issued before another frame ran. The honk is read
    // after one frame and the scene after five more.
    Ref<Beacon> beacon(mine->GetComponent<Beacon>());
    a.Frame();
    EXPECT_EQ(beacon->lastHonk, "solo") << "a call to all reaches this client too";
    for (int i = 0; i < 5; ++i) a.Frame();
    EXPECT_EQ(a.engine->activeScene().name, "Arena");
}

}  // namespace
}  // namespace gx::test
