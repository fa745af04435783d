#include "game/driving/net/WireContract.h"

#include <gtest/gtest.h>

namespace gx::wire {
namespace {

template <class S>
bool RoundTrip(const S& in, S& out, size_t cut = 0) {
    ByteWriter w;
    in.Write(w);
    std::vector<uint8_t> bytes = w.Bytes();
    bytes.resize(bytes.size() - cut);
    ByteReader r(bytes);
    return out.Read(r) && r.AtEnd();
}

TEST(WireContractTest, StreamsReadBackInOrderAndTruncatedOnesLeaveTheCopyUntouched) {
    ModApplierStream mods;
    mods.spoiler = 3;
    mods.neon = 5;
    mods.wheel = 12;
    mods.frontRideHeight = 0.04f;
    mods.rearSpringDamper = 2500.f;
    mods.decal = 7;
    ModApplierStream read;
    ASSERT_TRUE(RoundTrip(mods, read));
    EXPECT_EQ(read.spoiler, 3);
    EXPECT_EQ(read.neon, 5);
    EXPECT_EQ(read.wheel, 12);
    EXPECT_FLOAT_EQ(read.frontRideHeight, 0.04f);
    EXPECT_FLOAT_EQ(read.rearSpringDamper, 2500.f);
    EXPECT_EQ(read.decal, 7);

    ModApplierStream untouched;
    EXPECT_FALSE(RoundTrip(mods, untouched, 1));
    EXPECT_EQ(untouched.spoiler, -1);

    PlayerManagerStream pm{true, 2, true}, pmRead;
    ASSERT_TRUE(RoundTrip(pm, pmRead));
    EXPECT_TRUE(pmRead.raceCompleted);
    EXPECT_EQ(pmRead.playerOrder, 2);

    VehicleSyncExtras extras{true, false, true}, extrasRead;
    ASSERT_TRUE(RoundTrip(extras, extrasRead));
    EXPECT_TRUE(extrasRead.horn && !extrasRead.sirenSound && extrasRead.sirenLights);

    TrafficCarStream traffic{{1, 2, 3}, {0, 0.7071f, 0, 0.7071f}, {4, 0, -1}}, trafficRead;
    ASSERT_TRUE(RoundTrip(traffic, trafficRead));
    EXPECT_EQ(trafficRead.velocity, (Vec3f{4, 0, -1}));
}

TEST(WireContractTest, RoomRulesAndSpawnPoints) {
    EXPECT_EQ(ModeText(0), "free");
    EXPECT_EQ(ModeText(1), "chase");
    EXPECT_EQ(ModeText(2), "race");
    EXPECT_EQ(ModeText(3), "parkour");
    EXPECT_EQ(ModeText(4), std::nullopt);
    EXPECT_EQ(MaxPlayersForRoom("free", 40), 16);
    EXPECT_EQ(MaxPlayersForRoom("free", 0), 1);
    EXPECT_EQ(MaxPlayersForRoom("chase", 20), 20);
    EXPECT_EQ(MaxPlayersForRoom("race", 20), 20);
    EXPECT_EQ(MaxPlayersForRoom("parkour", 16), 8);  // a course has eight start places
    EXPECT_EQ(MaxPlayersForRoom("parkour", 0), 1);

    EXPECT_EQ(AssignSpawnPoints(3), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(PickFreeSpawnPoint({0, 2}, 4), 1);
    EXPECT_EQ(PickFreeSpawnPoint({}, 4), 0);
    EXPECT_EQ(PickFreeSpawnPoint({0, 1}, 2), kNoSpawnPoint);
}

}  // namespace
}  // namespace gx::wire
