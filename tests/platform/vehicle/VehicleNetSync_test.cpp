#include "platform/vehicle/VehicleNetSync.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "platform/net/Wire.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleTestWorld.h"

namespace gx {
namespace {

class VehicleNetSyncTest : public test::VehicleWorld {
protected:
    void SetUp() override {
        VehicleWorld::SetUp();
        Ground();
        owner = Car({0, 0.2f, 0});
        ownerSync = owner->gameObject().AddComponent<VehicleNetSync>();
        copy = Car({-6, 0.2f, 0});
        copySync = copy->gameObject().AddComponent<VehicleNetSync>();
        copySync->SetIsMine(false);
        Seconds(1);
    }

    std::vector<uint8_t> Stream() {
        ByteWriter w;
        ownerSync->Write(w);
        return w.Take();
    }

    bool Deliver(const std::vector<uint8_t>& bytes) {
        ByteReader r(bytes);
        return copySync->Read(r);
    }

    VehicleController* owner = nullptr;
    VehicleController* copy = nullptr;
    VehicleNetSync* ownerSync = nullptr;
    VehicleNetSync* copySync = nullptr;
};

TEST_F(VehicleNetSyncTest, CopyTakesTheDrivingStateAndIsPulledTowardsThePredictedPose) {
    VehicleInput& in = Drive(owner);
    in.throttle = 1;
    in.steer = 0.25f;
    owner->lowBeamHeadLightsOn = true;
    owner->indicatorsOn = VehicleController::Indicator::Right;
    Seconds(2);
    ASSERT_TRUE(Deliver(Stream()));
    EXPECT_EQ(copy->inputSource(), copySync);
    EXPECT_EQ(copySync->receivedPosition(), owner->transform().position());
    EXPECT_TRUE(copy->lowBeamHeadLightsOn);
    EXPECT_EQ(copy->indicatorsOn, VehicleController::Indicator::Right);

    // Half a second without updates: the copy heads for the received pose extrapolated ahead.
    Vector3 received = copySync->receivedPosition(), velocity = copySync->receivedVelocity();
    Seconds(0.5);
    Vector3 predicted = received + velocity * 0.5f;
    EXPECT_LT(Vector3::Distance(copy->transform().position(), predicted), 1.5f);
    EXPECT_NEAR(copy->input.throttle, 1, 1e-6f);
    EXPECT_NEAR(copy->input.steer, 0.25f, 1e-6f);
}

// The owner's connection dropped while it drove: its copy stops where it was last seen instead of
// sliding on, and the owner's next stream lifts the hold.
TEST_F(VehicleNetSyncTest, AHeldCopyStopsAtTheLastPoseWithoutDrifting) {
    Drive(owner).throttle = 1;
    Seconds(2);
    ASSERT_TRUE(Deliver(Stream()));
    ASSERT_GT(copySync->receivedVelocity().Magnitude(), 3.f);
    const Vector3 lastSeen = copySync->receivedPosition();
    copySync->Hold();
    Seconds(3);
    EXPECT_LT(Vector3::Distance(copy->transform().position(), lastSeen), 1.f);
    EXPECT_LT(copy->speed, 3.f);  // km/h

    ASSERT_TRUE(Deliver(Stream()));
    engine->Advance(0.02);
    EXPECT_NEAR(copy->input.throttle, 1, 1e-6f);
}

TEST_F(VehicleNetSyncTest, CopyFarFromTheReceivedPoseSnapsThereInOneStep) {
    owner->transform().SetPosition({40, 0.2f, 30});
    Seconds(0.5);
    ASSERT_TRUE(Deliver(Stream()));
    ASSERT_GT(Vector3::Distance(copy->transform().position(), copySync->receivedPosition()), 15.f);
    engine->Advance(0.02);
    EXPECT_LT(Vector3::Distance(copy->transform().position(), copySync->receivedPosition()), 0.5f);
}

TEST_F(VehicleNetSyncTest, MalformedStreamsAreRefusedAndChangeNothing) {
    std::vector<uint8_t> good = Stream();
    ASSERT_TRUE(Deliver(good));
    Vector3 kept = copySync->receivedPosition();

    std::vector<uint8_t> truncated(good.begin(), good.begin() + good.size() / 2);
    std::vector<uint8_t> badThrottle = good;
    float nan = std::numeric_limits<float>::quiet_NaN();
    std::memcpy(badThrottle.data(), &nan, 4);
    std::vector<uint8_t> badDirection = good;
    badDirection[4 * 4 + 1 + 4] = 7;  // direction is neither 1 nor -1
    std::vector<uint8_t> zeroRotation = good;
    std::memset(zeroRotation.data() + good.size() - 12 - 16, 0, 16);
    for (const auto& bytes : {truncated, badThrottle, badDirection, zeroRotation, std::vector<uint8_t>{}})
        EXPECT_FALSE(Deliver(bytes));
    EXPECT_EQ(copySync->receivedPosition(), kept);
}

TEST_F(VehicleNetSyncTest, TheOwnerIsNeverMovedByItsOwnComponent) {
    Vector3 before = owner->transform().position();
    ByteWriter w;
    copySync->Write(w);
    ByteReader r(w.Bytes());
    ASSERT_TRUE(ownerSync->Read(r));  // a stray stream for the owner's own car
    Seconds(1);
    EXPECT_LT(Vector3::Distance(owner->transform().position(), before), 0.05f);
    EXPECT_EQ(owner->inputSource(), nullptr);
}

}  // namespace
}  // namespace gx
