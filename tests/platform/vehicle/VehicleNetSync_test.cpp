#include "platform/vehicle/VehicleNetSync.h"

#include <gtest/gtest.h>

#include "platform/network/Stream.h"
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
        // Without this call the copy would count as locally owned, as the owner does, and would
        // ignore incoming poses.
        copySync->SetIsMine(false);
        Seconds(1);
    }

    std::vector<uint8_t> Frame() {
        Stream w = Stream::ForWriting();
        ownerSync->Write(w);
        return w.bytes();
    }

    bool Deliver(const std::vector<uint8_t>& bytes) {
        Stream r = Stream::ForReading(bytes);
        return copySync->Read(r);
    }

    // Overwrites `count` bits of a frame from bit `from` on, lowest bit first.
    static std::vector<uint8_t> WithBits(std::vector<uint8_t> bytes, size_t from, int count, uint32_t value) {
        for (int i = 0; i < count; ++i) {
            const size_t bit = from + static_cast<size_t>(i);
            const auto mask = static_cast<uint8_t>(1u << (bit % 8));
            bytes[bit / 8] =
                static_cast<uint8_t>(((value >> i) & 1) ? bytes[bit / 8] | mask : bytes[bit / 8] & ~mask);
        }
        return bytes;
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
    ASSERT_TRUE(Deliver(Frame()));
    EXPECT_EQ(copy->inputSource(), copySync);
    EXPECT_LT(Vector3::Distance(copySync->receivedPosition(), owner->transform().position()), 0.01f)
        << "centimetres on the wire";
    EXPECT_TRUE(copy->lowBeamHeadLightsOn);
    EXPECT_EQ(copy->indicatorsOn, VehicleController::Indicator::Right);

    // Half a second without updates: the copy heads for the received pose extrapolated ahead.
    Vector3 received = copySync->receivedPosition(), velocity = copySync->receivedVelocity();
    Seconds(0.5);
    Vector3 predicted = received + velocity * 0.5f;
    EXPECT_LT(Vector3::Distance(copy->transform().position(), predicted), 1.5f);
    EXPECT_NEAR(copy->input.throttle, 1, 1e-6f);
    EXPECT_NEAR(copy->input.steer, 0.25f, 1e-3f) << "the steering wheel in 10 bits";
}

// The owner's connection dropped while it drove: its copy stops where it was last seen instead of
// sliding on, and the owner's next stream lifts the hold.
TEST_F(VehicleNetSyncTest, AHeldCopyStopsAtTheLastPoseWithoutDrifting) {
    Drive(owner).throttle = 1;
    Seconds(2);
    ASSERT_TRUE(Deliver(Frame()));
    ASSERT_GT(copySync->receivedVelocity().Magnitude(), 3.f);
    const Vector3 lastSeen = copySync->receivedPosition();
    copySync->Hold();
    Seconds(3);
    EXPECT_LT(Vector3::Distance(copy->transform().position(), lastSeen), 1.f);
    EXPECT_LT(copy->speed, 3.f);  // km/h

    ASSERT_TRUE(Deliver(Frame()));
    engine->Advance(0.02);
    EXPECT_NEAR(copy->input.throttle, 1, 1e-6f);
}

// A car its copies predict sends nothing but its key frames, so a copy may go two keep-alive
// intervals without news: it reads the repeated state's whole age and keeps predicting meanwhile.
TEST_F(VehicleNetSyncTest, ACopyRidesOutTwoLostKeyFramesOfAPredictedCar) {
    VehicleNetSync::State cruising;
    cruising.position = copy->transform().position();
    cruising.rotation = copy->transform().rotation();
    cruising.velocity = copy->transform().forward() * 8;
    cruising.input.throttle = 0.3f;

    const float interval = 1 / VehicleNetSync::kKeepAliveRate;
    Stream w = Stream::ForWriting(false);
    VehicleNetSync::WriteState(w, cruising, interval - 0.05f);  // the last repeat before a key frame
    Stream r = Stream::ForReading(w.bytes());
    VehicleNetSync::State read;
    float age = 0;
    ASSERT_TRUE(VehicleNetSync::ReadState(r, read, age));
    EXPECT_NEAR(age, interval - 0.05f, 0.006f);

    Stream fresh = Stream::ForWriting();
    VehicleNetSync::WriteState(fresh, cruising);
    ASSERT_TRUE(Deliver(fresh.bytes()));
    const double quiet = 2 * interval + 0.1;  // two key frames lost, and the third on its way
    Seconds(quiet);
    const Vector3 predicted = cruising.position + cruising.velocity * static_cast<float>(quiet);
    EXPECT_LT(Vector3::Distance(copy->transform().position(), predicted), 1.5f);
}

TEST_F(VehicleNetSyncTest, CopyFarFromTheReceivedPoseSnapsThereInOneStep) {
    owner->transform().SetPosition({40, 0.2f, 30});
    Seconds(0.5);
    ASSERT_TRUE(Deliver(Frame()));
    ASSERT_GT(Vector3::Distance(copy->transform().position(), copySync->receivedPosition()), 15.f);
    engine->Advance(0.02);
    EXPECT_LT(Vector3::Distance(copy->transform().position(), copySync->receivedPosition()), 0.5f);
}

TEST_F(VehicleNetSyncTest, MalformedStreamsAreRefusedAndChangeNothing) {
    std::vector<uint8_t> good = Frame();
    ASSERT_TRUE(Deliver(good));
    Vector3 kept = copySync->receivedPosition();

    // Bit offsets: the driving values and flags take 49 bits, the angular velocity 36, the position
    // 21 + 17 + 21 (y from bit 106), then the rotation's index and three parts (from bit 146).
    std::vector<uint8_t> truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    std::vector<uint8_t> badThrottle = WithBits(good, 0, 8, 0xFF);  // past the last step
    std::vector<uint8_t> underground = WithBits(good, 106, 17, 0);  // 655 m below the scene
    std::vector<uint8_t> heavyRotation =
        WithBits(WithBits(WithBits(good, 146, 10, 1022), 156, 10, 1022), 166, 10, 1022);
    for (const auto& bytes : {truncated, badThrottle, underground, heavyRotation, std::vector<uint8_t>{}})
        EXPECT_FALSE(Deliver(bytes));
    EXPECT_EQ(copySync->receivedPosition(), kept);
}

TEST(VehicleNetSyncPredictionTest, ASteadyCarNeedsNoUpdateAndAnyChangeTheCopiesWouldMissDoes) {
    VehicleNetSync::State sent;
    sent.position = {10, 0.5f, 20};
    sent.velocity = {0, 0, 15};
    sent.input.throttle = 0.4f;
    VehicleNetSync::State turning = sent;
    turning.angularVelocity = {0, 0.6f, 0};
    turning.input.steer = 0.3f;

    struct Case {
        const char* what;
        const VehicleNetSync::State& from;
        float elapsed;
        void (*change)(VehicleNetSync::State&);
        bool predicted;
    };
    const Case cases[] = {
        {"straight on", sent, 0.3f, [](VehicleNetSync::State&) {}, true},
        {"round a steady bend", turning, 0.3f, [](VehicleNetSync::State&) {}, true},
        {"a little more throttle", sent, 0.1f, [](VehicleNetSync::State& s) { s.input.throttle += 0.05f; },
         true},
        {"steering turned", sent, 0.1f, [](VehicleNetSync::State& s) { s.input.steer = 0.2f; }, false},
        {"headlights on", sent, 0.1f, [](VehicleNetSync::State& s) { s.lowBeam = true; }, false},
        {"pushed sideways", sent, 0.1f, [](VehicleNetSync::State& s) { s.position.x += 0.3f; }, false},
        {"braking hard", sent, 0.1f, [](VehicleNetSync::State& s) { s.velocity.z -= 2; }, false},
        {"longer than an age can say", sent, VehicleNetSync::kMaxAge + 0.05f, [](VehicleNetSync::State&) {},
         false},
    };
    for (const Case& c : cases) {
        VehicleNetSync::State actual = VehicleNetSync::Extrapolate(c.from, c.elapsed);
        c.change(actual);
        EXPECT_EQ(VehicleNetSync::Predicts(c.from, c.elapsed, actual), c.predicted) << c.what;
    }
    // The bend is predicted as a turn, not a straight line: after 0.3 s the car has turned 10 degrees.
    VehicleNetSync::State bend = VehicleNetSync::Extrapolate(turning, 0.3f);
    EXPECT_NEAR(Quaternion::Angle(bend.rotation, turning.rotation), 0.18f * kRad2Deg, 0.1f);
    EXPECT_NEAR(bend.velocity.Magnitude(), 15, 1e-3f);
    VehicleNetSync::State straight = sent;
    straight.position = sent.position + sent.velocity * 0.3f;
    EXPECT_FALSE(VehicleNetSync::Predicts(turning, 0.3f, straight)) << "a car that stopped turning";
}

TEST_F(VehicleNetSyncTest, TheOwnerIsNeverMovedByItsOwnComponent) {
    Vector3 before = owner->transform().position();
    Stream w = Stream::ForWriting();
    copySync->Write(w);
    Stream r = Stream::ForReading(w.bytes());
    ASSERT_TRUE(ownerSync->Read(r));  // a stray stream for the owner's own car
    Seconds(1);
    EXPECT_LT(Vector3::Distance(owner->transform().position(), before), 0.05f);
    EXPECT_EQ(owner->inputSource(), nullptr);
}

}  // namespace
}  // namespace gx
