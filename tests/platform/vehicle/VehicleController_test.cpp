#include "platform/vehicle/VehicleController.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Collision.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Light.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehiclePackage.h"
#include "platform/vehicle/VehicleTestWorld.h"
#include "platform/vehicle/WheelCollider.h"

namespace gx {
namespace {

class VehicleControllerTest : public test::VehicleWorld {};

TEST_F(VehicleControllerTest, CarPlacedAboveTheGroundSettlesOnItsFourWheels) {
    Ground();
    VehicleController* car = Car({0, 1.5f, 0});
    Seconds(2.5);
    // The ground box is 1 high and centred at y = -0.5, so its top is y = 0. At rest the car's
    // origin lies a little below that surface, which is why the expected height is negative.
    float y = car->transform().position().y;
    EXPECT_GT(y, -0.2f);  // sits on its springs, not on its body
    EXPECT_LT(y, 0.f);
    EXPECT_EQ(car->GroundedWheelCount(), 4);
    EXPECT_LT(car->speed, 0.5f);
    for (WheelCollider* w : car->AllWheelColliders()) {
        EXPECT_TRUE(w->isGrounded());
        // A mid-range band: the springs must carry a load and still have travel left.
        EXPECT_GT(w->compression(), 0.2f);
        EXPECT_LT(w->compression(), 0.9f);
    }
    EXPECT_GT(car->transform().up().y, 0.999f);
}

TEST_F(VehicleControllerTest, TurnsTowardsTheSteeredSide) {
    Ground();
    for (float steer : {1.f, -1.f}) {
        // The first car stays in the world during the second pass; starting at x = 200 and x =
        // -200 keeps the two 400 m apart.
        VehicleController* car = Car({steer * 200, 0.2f, 0});
        VehicleInput& in = Drive(car);
        Seconds(1);
        car->rigidbody()->SetVelocity({0, 0, 12});
        in.steer = steer;
        in.throttle = 0.3f;
        Seconds(2);
        Vector3 fwd = car->transform().forward();
        // The arguments are x then z, so facing +z gives 0 degrees and facing +x gives 90.
        float heading = std::atan2(fwd.x, fwd.z) * kRad2Deg;  // positive is to the right
        // Multiplying by steer lets one check serve both sides: a left turn to -60 times -1 is 60.
        // A turn beyond 180 degrees would wrap to the other sign and fail.
        EXPECT_GT(heading * steer, 45) << "steer " << steer;
        EXPECT_GT((car->transform().position().x - steer * 200) * steer, 3) << "steer " << steer;
        EXPECT_GT(car->transform().up().y, 0.95f);
    }
}

TEST_F(VehicleControllerTest, SteeringAngleShrinksWithSpeed) {
    Ground();
    VehicleController* car = Car({0, 0.2f, 0});
    VehicleInput& in = Drive(car);
    in.steer = 1;
    Seconds(1.5);
    Vector3 p;
    Quaternion q;
    car->frontLeftWheelCollider->GetWorldPose(p, q);
    float parked = Quaternion::Angle(q, car->transform().rotation());
    EXPECT_NEAR(parked, car->steerAngle, 4);  // spin of a parked wheel is nil

    // The velocity is set along the car's own forward axis, 140 / 3.6 = 38.9 m/s, so the run
    // begins without sideways motion.
    car->rigidbody()->SetVelocity(car->transform().forward() * (140 / 3.6f));
    in.steer = 0.2f;
    engine->RunFrames(2);
    in.steer = 1;
    Seconds(0.5);
    // Full steering input at this speed is judged by its effect on the tyre: the front wheel must
    // not slide sideways by 1 or more.
    EXPECT_LT(std::fabs(car->frontLeftWheelCollider->sidewaysSlip()), 1.f);
    EXPECT_GT(car->speed, 60);
}

TEST_F(VehicleControllerTest, BrakeHeldAtRestReversesUpToTheReverseLimit) {
    Ground();
    VehicleController* car = Car({0, 0.2f, 0});
    VehicleInput& in = Drive(car);
    Seconds(1);
    in.brake = 1;
    Seconds(8);
    EXPECT_EQ(car->direction, -1);
    EXPECT_LT(car->transform().position().z, -10);
    // The speed is positive in reverse too; the direction field and the falling z show which way
    // the car went.
    EXPECT_NEAR(car->speed, car->maxReverseSpeed, 3);
    in.brake = 0;
    in.throttle = 1;  // in reverse the throttle brakes, then selects forward again
    Until([&] { return car->direction == 1; }, 5);
    EXPECT_EQ(car->direction, 1);
}

TEST_F(VehicleControllerTest, WithoutControlOrEngineTheCarDoesNotDrive) {
    Ground();
    VehicleController* held = Car({-10, 0.2f, 0});
    Drive(held).throttle = 1;
    held->canControl = false;
    VehicleController* off = Car({10, 0.2f, 0});
    Drive(off).throttle = 1;
    off->KillEngine();
    Seconds(3);
    EXPECT_LT(held->speed, 0.5f);
    EXPECT_TRUE(held->neutralGear);
    EXPECT_LT(off->speed, 0.5f);
    EXPECT_EQ(off->engineRPM, 0);

    // Both throttles are still at 1 from the start of the test, so giving back control and
    // starting the engine must be enough to set the cars moving.
    held->canControl = true;
    off->StartEngine();
    Seconds(2);
    EXPECT_GT(held->speed, 20);
    EXPECT_GT(off->speed, 20);
}

TEST_F(VehicleControllerTest, AntiLockBrakesStopShorterThanLockedWheels) {
    engine->System<VehiclePackage>().SetBehaviorPreset(0);
    Ground(4000, 60);
    auto stoppingDistance = [&](bool abs) {
        VehicleController* car = Car({abs ? -20.f : 20.f, 0.2f, -1500});
        car->absEnabled = abs;
        car->brakeTorque = 4000;  // more than the tyres can take, as on a car with tuned brakes
        VehicleInput& in = Drive(car);
        Seconds(1);
        car->rigidbody()->SetVelocity({0, 0, 100 / 3.6f});
        engine->RunFrames(3);
        in.brake = 1;
        float from = car->transform().position().z;
        bool absSeen = false;
        Until(
            [&] {
                absSeen = absSeen || car->absActive;
                return car->ForwardSpeed() < 0.5f;
            },
            15);
        EXPECT_EQ(absSeen, abs);
        return car->transform().position().z - from;
    };
    float withAbs = stoppingDistance(true);
    float locked = stoppingDistance(false);
    EXPECT_LT(withAbs + 3, locked);
}

TEST_F(VehicleControllerTest, HittingABuildingRunsTheMissionRuleFirstThenPlaysACrashSound) {
    engine->System<VehicleSettings>().crashClips = {
        AudioClip::Create("crash", 8000, 1, std::vector<float>(8000, 0.1f))};
    Ground();
    Building("Block 7", {0, 0, 25}, {20, 10, 4});
    VehicleController* car = Car({0, 0.2f, 0});
    Drive(car);
    Seconds(1);

    std::vector<std::string> hits;
    Vector3 impact;
    car->missionInteractionAction = [&](const Collision& c) {
        hits.push_back(c.gameObject ? c.gameObject->tag() : "");
        impact = c.relativeVelocity;
        if (c.gameObject && c.gameObject->CompareTag("Building")) car->missionInteractionAction = nullptr;
    };
    car->rigidbody()->SetVelocity({0, 0, 15});
    Seconds(2);

    ASSERT_EQ(hits.size(), 1u);  // the rule cleared itself after the first building contact
    EXPECT_EQ(hits[0], "Building");
    EXPECT_GT(impact.z, 10);
    EXPECT_FALSE(car->missionInteractionAction);
    Transform* sounds = car->transform().Find("All Audio Sources");
    ASSERT_NE(sounds, nullptr);
    EXPECT_NE(sounds->Find("Crash Sound AudioSource"), nullptr);
    EXPECT_LT(car->transform().position().z, 23);  // stopped by the wall
}

TEST_F(VehicleControllerTest, SetMissionInteractionInstallsWhatTheFactoryMakes) {
    VehicleController* car = Car();
    car->SetMissionInteraction(1);
    EXPECT_FALSE(car->missionInteractionAction);  // no factory: no rule

    std::vector<int> modes;
    engine->System<VehicleSettings>().missionInteractionFactory = [&](VehicleController& c, int mode) {
        EXPECT_EQ(&c, car);
        return [&modes, mode](const Collision&) { modes.push_back(mode); };
    };
    car->SetMissionInteraction(3);
    ASSERT_TRUE(car->missionInteractionAction);
    car->missionInteractionAction(Collision{});
    EXPECT_EQ(modes, std::vector<int>{3});
}

TEST_F(VehicleControllerTest, LightsFollowTheirFlagsAndPoliceLightsEventReachesListeners) {
    Ground();
    VehicleController* car = Car({0, 0.2f, 0});
    Seconds(0.5);
    auto light = [&](const char* name) {
        return car->transform().Find(std::string("Lights/") + name)->gameObject().GetComponent<Light>();
    };
    EXPECT_FALSE(light("HeadlightLeft")->enabled());
    car->lowBeamHeadLightsOn = true;
    engine->RunFrames(1);
    EXPECT_TRUE(light("HeadlightLeft")->enabled());
    EXPECT_TRUE(light("HeadlightRight")->enabled());

    car->indicatorsOn = VehicleController::Indicator::Left;
    int blinksOn = 0, rightOn = 0;
    for (int i = 0; i < 84; ++i) {  // 1.4 s
        engine->RunFrames(1);
        blinksOn += light("IndicatorLeft")->enabled();
        rightOn += light("IndicatorRight")->enabled();
    }
    // Of the 84 frames at least 21 must be lit and at least 21 dark, so a lamp that stays on fails
    // just like one that never lights.
    EXPECT_GT(blinksOn, 20);
    EXPECT_LT(blinksOn, 64);
    EXPECT_EQ(rightOn, 0);

    std::vector<int> seen;
    car->OnPoliceLightsActivated.Subscribe([&](int on) { seen.push_back(on); });
    car->InvokePoliceLightsActivated(1);
    car->InvokePoliceLightsActivated(0);
    // No frame runs between the calls and this check, so listeners must be called at once and in
    // order.
    EXPECT_EQ(seen, (std::vector<int>{1, 0}));
}

// A stronger steering helper corners with more grip, but only under a preset that has the helper on.
TEST_F(VehicleControllerTest, TheSteeringHelperAddsSideGripOnlyWhereThePresetUsesIt) {
    Ground(3000, 3000);
    // Lateral acceleration on a circle at a steer held at 60 km/h, past what the tyres carry.
    auto skidpad = [&](float helper, float x) {
        VehicleController* car = Car({x, 0.2f, 0});
        car->steerHelperAngularVelStrength = car->steerHelperLinearVelStrength = helper;
        VehicleInput& in = Drive(car);
        Seconds(1);
        car->rigidbody()->SetVelocity(car->transform().forward() * (60 / 3.6f));
        in.steer = 0.6f;
        float sum = 0;
        for (int i = 0; i < 360; ++i) {
            in.throttle = Clamp01((60 - car->speed) * 0.25f);
            engine->Advance(1.0 / 60);
            Vector3 v = car->rigidbody()->velocity();
            if (i >= 240)
                sum += Vector3{v.x, 0, v.z}.Magnitude() * std::fabs(car->rigidbody()->angularVelocity().y);
        }
        engine->Destroy(&car->gameObject());
        return sum / 120;
    };
    struct Case {
        int preset;
        bool helperOn;
    };
    for (Case c : {Case{0, true}, Case{6, true}, Case{5, false}}) {
        engine->System<VehiclePackage>().SetBehaviorPreset(c.preset);
        float stock = skidpad(0.15f, -300), tuned = skidpad(0.4f, 300);
        if (c.helperOn)
            EXPECT_GT(tuned, stock * 1.05f) << "preset " << c.preset;
        else
            EXPECT_NEAR(tuned, stock, stock * 0.02f) << "preset " << c.preset;
    }
}

TEST_F(VehicleControllerTest, DriftPresetLetsTheTailSlideFurtherThanThePursuitPreset) {
    Ground();
    auto slideWith = [&](int preset, float x) {
        engine->System<VehiclePackage>().SetBehaviorPreset(preset);
        VehicleController* car = Car({x, 0.2f, 0});
        VehicleInput& in = Drive(car);
        Seconds(1);
        car->rigidbody()->SetVelocity({0, 0, 70 / 3.6f});
        in.steer = 0.6f;
        in.handbrake = 1;
        float most = 0;
        Until(
            [&] {
                most = std::max(most, std::fabs(car->DriftAngle()));
                return false;
            },
            1.5);
        car->gameObject().SetActive(false);
        return most;
    };
    float pursuit = slideWith(6, -300);
    float drift = slideWith(2, 300);
    EXPECT_GT(drift, pursuit + 0.1f);
}

TEST_F(VehicleControllerTest, OverturnedCarIsPutBackOnItsWheelsOnlyWithAutoReset) {
    Ground();
    VehicleController* car = Car({0, 2.5f, 0});
    car->transform().SetRotation(Quaternion::Euler(0, 30, 180));
    Seconds(5);
    EXPECT_LT(car->transform().up().y, 0);  // stays on its roof

    engine->System<VehiclePackage>().SetAutoReset(true);
    Seconds(6);
    EXPECT_GT(car->transform().up().y, 0.95f);
    EXPECT_EQ(car->GroundedWheelCount(), 4);
}

TEST_F(VehicleControllerTest, NitrousAddsPowerWhileItLasts) {
    Ground(4000, 60);
    auto speedAfter = [&](bool nos, float x) {
        VehicleController* car = Car({x, 0.2f, -1500});
        car->useNOS = nos;
        VehicleInput& in = Drive(car);
        Seconds(1);
        car->rigidbody()->SetVelocity({0, 0, 90 / 3.6f});  // past the launch, where grip limits both
        in.throttle = 1;
        // Boost is requested in both runs, so the useNOS flag alone decides whether nosActive may
        // be set, and it must still be set after 3 s.
        in.boost = true;
        Seconds(3);
        EXPECT_EQ(car->nosActive, nos);
        return car->speed;
    };
    float plain = speedAfter(false, -20);
    float boosted = speedAfter(true, 20);
    EXPECT_GT(boosted, plain + 3);
}

}  // namespace
}  // namespace gx
