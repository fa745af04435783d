// Three gx-server processes sharing one Redis directory, driven by real clients.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/net/EnetUtil.h"
#include "server/NetHarness.h"
#include "server/directory/RedisProcess.h"

namespace gx::test {
namespace {

const std::string kServer = std::string(GX_BIN_DIR) + "/gx-server";

struct ServerProcess {
    uint16_t roomPort = 0;
    uint16_t chatPort = 0;
    pid_t pid = -1;
    std::string log;
    std::string Log() const {
        std::stringstream text;
        text << std::ifstream(log).rdbuf();
        return text.str();
    }
};

class ClusterTest : public ::testing::Test {
protected:
    static constexpr double kTtl = 1.0;

    void SetUp() override {
        if (!RedisInstalled()) GTEST_SKIP() << "redis-server is not installed (./gx setup installs it)";
        if (access(kServer.c_str(), X_OK) != 0) GTEST_SKIP() << "gx-server is not built";
        ASSERT_TRUE(redis.Start());
        for (int i = 0; i < 3; ++i) servers.push_back(Launch(static_cast<char>('a' + i)));
        // Every process has registered once all three are in the directory.
        ASSERT_TRUE(WaitFor([&] { return redis.Query({"SCARD", "gx:servers"}) == "3"; }, 5.0));
    }
    void TearDown() override {
        for (auto& s : servers) StopProcess(s.pid);
    }

    ServerProcess Launch(char which) {
        ServerProcess s;
        s.roomPort = FreeUdpPort();
        s.chatPort = FreeUdpPort();
        s.log = ::testing::TempDir() + "gx-cluster-" + which + "-" + std::to_string(s.roomPort) + ".log";
        s.pid = SpawnProcess(
            {kServer, "--room-port", std::to_string(s.roomPort), "--chat-port", std::to_string(s.chatPort),
             "--directory", redis.Url(), "--directory-ttl", std::to_string(kTtl)},
            s.log);
        return s;
    }

    TestClient& Client(const std::string& nickname, const ServerProcess& at) {
        auto c = std::make_unique<TestClient>();
        c->client.SetNickname(nickname);
        RoomConnectSettings cs;
        cs.port = at.roomPort;
        cs.silenceTimeoutMs = 2000;
        c->client.Connect(cs);
        clients.push_back(std::move(c));
        TestClient& t = *clients.back();
        EXPECT_TRUE(RunUntil([&] { return t.client.IsConnectedAndReady(); })) << nickname;
        return t;
    }

    TestClient& InLobby(const std::string& nickname, const ServerProcess& at) {
        TestClient& t = Client(nickname, at);
        t.client.JoinLobby();
        EXPECT_TRUE(RunUntil([&] { return t.client.InLobby(); }));
        return t;
    }

    TestClient& InNewRoom(const std::string& nickname, const ServerProcess& at, const std::string& room) {
        TestClient& t = Client(nickname, at);
        t.client.CreateRoom(room, {});
        EXPECT_TRUE(RunUntil([&] { return t.client.InRoom(); })) << room;
        return t;
    }

    TestClient& InRoom(const std::string& nickname, const ServerProcess& at, const std::string& room) {
        TestClient& t = Client(nickname, at);
        t.client.JoinRoom(room);
        EXPECT_TRUE(RunUntil([&] { return t.client.InRoom(); })) << room;
        return t;
    }

    static int Listed(const TestClient& t, const std::string& room) {
        auto it = t.client.RoomList().find(room);
        return it == t.client.RoomList().end() ? -1 : it->second.playerCount;
    }

    bool RunUntil(const std::function<bool()>& done, double seconds = 5.0) {
        return WaitFor(
            [&] {
                for (auto& c : clients) c->client.Service();
                return done();
            },
            seconds);
    }

    RedisProcess redis;
    std::vector<ServerProcess> servers;
    std::vector<std::unique_ptr<TestClient>> clients;
};

TEST_F(ClusterTest, ALobbyOnOneProcessListsJoinsAndPlaysInARoomOfAnother) {
    const ServerProcess &a = servers[0], &c = servers[2];
    TestClient& host = InNewRoom("Carla", c, "Harbour Run");
    TestClient& guest = InLobby("Alex", a);
    ASSERT_TRUE(RunUntil([&] { return Listed(guest, "Harbour Run") == 1; })) << "A lists C's room";

    guest.client.JoinRoom("Harbour Run");
    ASSERT_TRUE(RunUntil([&] { return guest.client.InRoom(); }));
    EXPECT_TRUE(RunUntil([&] { return host.heard.Heard("entered:Alex"); }));
    ASSERT_NE(guest.client.FindPlayer(1), nullptr);
    EXPECT_EQ(guest.client.FindPlayer(1)->nickname, "Carla");
    // The hand-off is not news to the game: one connection, one lobby, one join.
    EXPECT_EQ(guest.heard.Count("master"), 1);
    EXPECT_EQ(guest.heard.Count("lobby"), 1);
    EXPECT_FALSE(guest.heard.Heard("disconnected"));
    EXPECT_NE(c.Log().find("join room 'Harbour Run'"), std::string::npos);

    guest.client.Rpc(2001, "Honk", RpcTarget::Others, {NetValue{int32_t{3}}});
    EXPECT_TRUE(RunUntil([&] { return host.heard.Heard("rpc:Honk"); }));
    const std::vector<uint8_t> state = {1, 2, 3, 4};
    const int32_t car = host.client.Instantiate("Player Cars/Patrol", {}, {});
    EXPECT_TRUE(RunUntil([&] { return !guest.heard.instantiated.empty(); }));
    EXPECT_TRUE(RunUntil([&] {
        host.client.SendStream(car, state, false);
        return !guest.heard.streams.empty();
    }));
    EXPECT_EQ(guest.heard.streams.front(), state);
}

TEST_F(ClusterTest, QuickMatchFillsTheFullestRoomAcrossProcesses) {
    const ServerProcess &a = servers[0], &b = servers[1], &c = servers[2];
    InNewRoom("Bo", b, "Pair");
    InRoom("Bea", b, "Pair");
    InNewRoom("Cy", c, "Single");
    TestClient& watcher = InLobby("Wes", a);
    ASSERT_TRUE(RunUntil([&] { return Listed(watcher, "Pair") == 2 && Listed(watcher, "Single") == 1; }));

    TestClient& quick = Client("Quinn", a);
    quick.client.JoinRandomRoom();
    ASSERT_TRUE(RunUntil([&] { return quick.client.InRoom(); }));
    EXPECT_EQ(quick.client.Room()->name, "Pair");
    EXPECT_TRUE(RunUntil([&] { return Listed(watcher, "Pair") == 3; }));

    // A quick match that finds nothing anywhere says so, as on a lone server.
    TestClient& picky = Client("Pia", a);
    picky.client.JoinRandomRoom({}, 3);
    EXPECT_TRUE(RunUntil([&] { return picky.heard.Heard("random-failed"); }));
    EXPECT_EQ(picky.heard.lastError, ErrorCode::NoMatchingRoom);
}

TEST_F(ClusterTest, NewRoomsGoToTheLeastLoadedProcessAndNamesAreUniqueAcrossIt) {
    const ServerProcess &a = servers[0], &b = servers[1], &c = servers[2];
    InNewRoom("Cy", c, "Taken");
    InNewRoom("Ida", a, "Busy");
    InRoom("Ian", a, "Busy");
    InRoom("Ivy", a, "Busy");
    EXPECT_NE(a.Log().find("create room 'Busy'"), std::string::npos)
        << "all idle: a room stays where it is asked for";
    // Let A's heartbeat carry its load to the others.
    std::this_thread::sleep_for(std::chrono::milliseconds(700));

    TestClient& maker = Client("Mo", a);
    maker.client.CreateRoom("Fresh", {});
    ASSERT_TRUE(RunUntil([&] { return maker.client.InRoom(); }));
    EXPECT_TRUE(maker.heard.Heard("created"));
    EXPECT_EQ(a.Log().find("create room 'Fresh'"), std::string::npos) << "A is the busiest";
    EXPECT_TRUE(b.Log().find("create room 'Fresh'") != std::string::npos ||
                c.Log().find("create room 'Fresh'") != std::string::npos);

    TestClient& copycat = Client("Cat", b);
    copycat.client.CreateRoom("Taken", {});
    EXPECT_TRUE(RunUntil([&] { return copycat.heard.Heard("create-failed"); }));
    EXPECT_EQ(copycat.heard.lastError, ErrorCode::RoomNameTaken);
}

TEST_F(ClusterTest, AKilledProcessTakesOnlyItsRoomsAndARestartedRedisIsRefilled) {
    ServerProcess &a = servers[0], &b = servers[1], &c = servers[2];
    InNewRoom("Al", a, "Alpha");
    InNewRoom("Bo", b, "Bravo");
    InNewRoom("Cy", c, "Charlie");
    TestClient& watcher = InLobby("Wes", a);
    ASSERT_TRUE(RunUntil([&] { return watcher.client.CountOfRooms() == 3; }));
    TestClient& hal = InRoom("Hal", a, "Charlie");

    StopProcess(c.pid, SIGKILL);
    auto killed = std::chrono::steady_clock::now();
    ASSERT_TRUE(RunUntil([&] { return Listed(watcher, "Charlie") == -1; }, 3 * kTtl));
    // Within the expiry and one refresh of the lobby.
    EXPECT_LT(std::chrono::steady_clock::now() - killed, std::chrono::duration<double>(kTtl + 0.8));
    EXPECT_EQ(Listed(watcher, "Alpha"), 1);
    EXPECT_EQ(Listed(watcher, "Bravo"), 1);
    // Charlie's players who came through A are back on A, out of the room, told why.
    EXPECT_TRUE(RunUntil([&] { return hal.heard.Heard("lost"); }, 6.0));
    EXPECT_TRUE(hal.client.IsConnectedAndReady());
    EXPECT_FALSE(hal.heard.Heard("disconnected"));
    hal.client.JoinRoom("Bravo");
    EXPECT_TRUE(RunUntil([&] { return hal.client.InRoom(); }));

    // Redis comes back empty; nothing restarts but Redis, and the lobby fills again.
    redis.Stop();
    ASSERT_TRUE(redis.Start());
    EXPECT_TRUE(RunUntil([&] { return redis.Query({"SCARD", "gx:servers"}) == "2"; }, 5.0));
    TestClient& late = InLobby("Lu", b);
    EXPECT_TRUE(RunUntil([&] { return Listed(late, "Alpha") == 1 && Listed(late, "Bravo") == 2; }));
    EXPECT_TRUE(RunUntil([&] { return Listed(watcher, "Alpha") == 1 && Listed(watcher, "Bravo") == 2; }));
    TestClient& joiner = Client("Jo", b);
    joiner.client.JoinRoom("Alpha");
    EXPECT_TRUE(RunUntil([&] { return joiner.client.InRoom(); }));
}

TEST_F(ClusterTest, AStoppedProcessLeavesTheDirectoryAtOnce) {
    const ServerProcess& a = servers[0];
    ServerProcess& c = servers[2];
    InNewRoom("Cy", c, "Charlie");
    TestClient& hal = InRoom("Hal", a, "Charlie");
    const std::string id = "127.0.0.1:" + std::to_string(c.roomPort);
    ASSERT_EQ(redis.Query({"EXISTS", "gx:room:Charlie"}), "1");

    StopProcess(c.pid, SIGTERM);
    // Gone before any expiry could have done it.
    EXPECT_EQ(redis.Query({"EXISTS", "gx:room:Charlie"}), "0");
    EXPECT_EQ(redis.Query({"SISMEMBER", "gx:servers", id}), "0");
    EXPECT_EQ(redis.Query({"EXISTS", "gx:server:" + id}), "0");
    EXPECT_TRUE(RunUntil([&] { return hal.heard.Heard("lost"); }, 1.0)) << "told at once, not at a timeout";
    EXPECT_TRUE(hal.client.IsConnectedAndReady());
}

TEST(GxServerCluster, ABadDirectoryAddressIsRefusedWithAReason) {
    if (access(kServer.c_str(), X_OK) != 0) GTEST_SKIP() << "gx-server is not built";
    for (const char* url : {"http://127.0.0.1:6379", "redis://127.0.0.1", "redis://127.0.0.1:99999"}) {
        SCOPED_TRACE(url);
        ServerProcess s;
        s.log = ::testing::TempDir() + "gx-cluster-bad-directory.log";
        pid_t pid = SpawnProcess({kServer, "--room-port", std::to_string(FreeUdpPort()), "--chat-port",
                                  std::to_string(FreeUdpPort()), "--directory", url},
                                 s.log);
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
        EXPECT_NE(s.Log().find("redis://HOST:PORT"), std::string::npos) << s.Log();
    }
}

}  // namespace
}  // namespace gx::test
