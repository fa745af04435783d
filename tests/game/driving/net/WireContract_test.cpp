#include "game/driving/net/WireContract.h"

#include <gtest/gtest.h>

namespace gx::wire {
namespace {

template <class S>
bool RoundTrip(const S& in, S& out, size_t cut = 0) {
    Stream w = Stream::ForWriting();
    in.Write(w);
    std::vector<uint8_t> bytes = w.bytes();
    bytes.resize(bytes.size() - cut);
    Stream r = Stream::ForReading(bytes);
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
    EXPECT_NEAR(read.frontRideHeight, 0.04f, 1e-4f);
    EXPECT_NEAR(read.rearSpringDamper, 2500.f, 8);
    EXPECT_EQ(read.decal, 7);

    ModApplierStream untouched;
    EXPECT_FALSE(RoundTrip(mods, untouched, 1));
    EXPECT_EQ(untouched.spoiler, -1);

    // Between key frames the parts stay off the wire and the copy keeps what it has.
    ModApplierStream between = mods, kept;
    between.hasValues = false;
    kept.spoiler = 9;
    ASSERT_TRUE(RoundTrip(between, kept));
    EXPECT_FALSE(kept.hasValues);
    EXPECT_EQ(kept.spoiler, 9);

    PlayerManagerStream pm{true, 2, true, 15.5f, 1200}, pmRead;
    ASSERT_TRUE(RoundTrip(pm, pmRead));
    EXPECT_TRUE(pmRead.raceCompleted);
    EXPECT_EQ(pmRead.playerOrder, 2);
    EXPECT_EQ(pmRead.totalDriftPoints, 1200);
    pm.hasDrift = false;
    pm.totalDriftPoints = 5;
    ASSERT_TRUE(RoundTrip(pm, pmRead));
    EXPECT_EQ(pmRead.totalDriftPoints, 1200) << "no score on the wire: the last one stays";

    VehicleSyncExtras extras{true, false, true}, extrasRead;
    ASSERT_TRUE(RoundTrip(extras, extrasRead));
    EXPECT_TRUE(extrasRead.horn && !extrasRead.sirenSound && extrasRead.sirenLights);

    TrafficCarStream traffic{{1, 2, 3}, Quaternion(0, 0.7071f, 0, 0.7071f), {4, 0, -1}}, trafficRead;
    ASSERT_TRUE(RoundTrip(traffic, trafficRead));
    EXPECT_LT(Vector3::Distance(trafficRead.position, traffic.position), 0.01f);
    EXPECT_LT(Quaternion::Angle(trafficRead.rotation, traffic.rotation.Normalized()), 0.2f);
    EXPECT_LT(Vector3::Distance(trafficRead.velocity, traffic.velocity), 0.05f) << "5 cm/s steps";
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
