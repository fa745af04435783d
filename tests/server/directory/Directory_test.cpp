#include "directory/Directory.h"

#include <gtest/gtest.h>

#include "server/directory/RedisProcess.h"

namespace gx::test {
namespace {

class DirectoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!RedisInstalled()) GTEST_SKIP() << "redis-server is not installed (./gx setup installs it)";
        ASSERT_TRUE(redis.Start());
    }
    DirectorySettings Settings(double ttl = 3.0) {
        DirectorySettings s;
        s.address.port = redis.Port();
        s.ttlSeconds = ttl;
        return s;
    }
    RedisProcess redis;
};

// Room names come from players: whatever bytes they hold, they stay one key and claim one name.
TEST_F(DirectoryTest, RoomNamesAreClaimedOncePerClusterWhateverTheyHold) {
    Directory a(Settings(), "a:1", nullptr);
    Directory b(Settings(), "b:1", nullptr);
    const std::vector<std::string> names = {"plain",
                                            "with space",
                                            "quote\"s and 'ticks'",
                                            "crlf\r\nFLUSHALL\r\n",
                                            "*",
                                            "{braces}[and]*?",
                                            "\xc3\xbc"
                                            "n"
                                            "\xc3\xaf"
                                            "code",
                                            "$5\r\nhello\r\n",
                                            "gx:server:a:1",
                                            std::string("nul\0in", 6)};
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(a.ClaimName(name, 0), Directory::Claim::Ok);
        EXPECT_EQ(b.ClaimName(name, 0), Directory::Claim::Taken);
        EXPECT_EQ(a.ClaimName(name, 0), Directory::Claim::Ok) << "the holder renews its own claim";
    }
    // Nothing was run as a command: every claim is still there, one key each.
    EXPECT_EQ(redis.Query({"DBSIZE"}), std::to_string(names.size()));
    EXPECT_EQ(redis.Query({"GET", "gx:room:crlf\r\nFLUSHALL\r\n"}), "a:1");
}

TEST_F(DirectoryTest, ASilentProcessDropsOutWithinItsExpiry) {
    Directory a(Settings(0.6), "a:1", nullptr);
    Directory b(Settings(0.6), "b:1", nullptr);
    Directory::LocalState state;
    state.self = {"a:1", "127.0.0.1", 1, 2, 0, 0, 100, 1};
    RoomInfo room;
    room.name = "Harbour";
    room.playerCount = 3;
    room.maxPlayers = 8;
    state.rooms.push_back(room);
    a.Tick(0, [&] { return state; });
    EXPECT_EQ(a.ClaimName("Harbour", 0), Directory::Claim::Ok);
    EXPECT_EQ(b.ClaimName("Harbour", 0), Directory::Claim::Taken);

    b.Tick(0, [] { return Directory::LocalState{{"b:1", "127.0.0.1", 3, 4, 0, 0, 100, 0}, {}, {}}; });
    ASSERT_EQ(b.Current().rooms.count("Harbour"), 1u);
    EXPECT_EQ(b.Current().rooms.at("Harbour").server, "a:1");
    EXPECT_EQ(b.Current().rooms.at("Harbour").info.playerCount, 3);
    ASSERT_TRUE(b.Locate("Harbour", 0).has_value());
    EXPECT_EQ(b.Locate("Harbour", 0)->roomPort, 1);

    // a stops heartbeating: its entry, its rooms and its name claims all expire.
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    b.Tick(10, [] { return Directory::LocalState{{"b:1", "127.0.0.1", 3, 4, 0, 0, 100, 0}, {}, {}}; });
    EXPECT_EQ(b.Current().rooms.count("Harbour"), 0u);
    EXPECT_EQ(b.Current().servers.count("a:1"), 0u);
    EXPECT_FALSE(b.Locate("Harbour", 10).has_value());
    EXPECT_EQ(b.ClaimName("Harbour", 10), Directory::Claim::Ok);
}

TEST_F(DirectoryTest, WithoutRedisClaimsAreUnreachableAndNothingBlocks) {
    redis.Stop();
    Directory a(Settings(), "a:1", nullptr);
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(a.ClaimName("Harbour", 0), Directory::Claim::Unreachable);
    EXPECT_FALSE(a.Tick(0.1, [] { return Directory::LocalState{}; }));
    EXPECT_FALSE(a.Locate("Harbour", 0.2).has_value());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
}

}  // namespace
}  // namespace gx::test
