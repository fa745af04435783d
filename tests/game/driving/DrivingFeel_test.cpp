// The driving feel: tyre smoke, marks and squeal, crash sparks and camera shake, the chase camera's
// field of view and drift swing, the engine's pitch through the gears and the siren's light wash.
#include <gtest/gtest.h>

#include <cmath>

#include "game/driving/ChaseCameraFeel.h"
#include "game/driving/CrashEffects.h"
#include "game/driving/EngineAudio.h"
#include "game/driving/TyreEffects.h"
#include "game/vehicles/GX_SirenLightWash.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/camera/ChaseCamera.h"
#include "platform/effects/ParticleBuffer.h"
#include "platform/effects/SkidMarkBuffer.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Light.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleSettings.h"
#include "platform/vehicle/VehicleTestWorld.h"

namespace gx {
namespace {

AudioClipPtr Hum() { return AudioClip::Create("hum", 8000, 1, std::vector<float>(8000, 0.1f)); }

class DrivingFeelTest : public test::VehicleWorld {
protected:
    // The camera that follows `car`, as the gameplay manager sets it up.
    ChaseCameraFeel* FollowingCamera(VehicleController* car) {
        GameObject* view = engine->CreateObject("Main Camera");
        view->SetTag("MainCamera");
        auto* camera = view->AddComponent<Camera>();
        camera->fieldOfView = 60;
        auto* chase = view->AddComponent<ChaseCamera>();
        chase->SetTarget(car ? &car->gameObject() : nullptr);
        return view->AddComponent<ChaseCameraFeel>();
    }
};

TEST(TyreSlip, ThresholdsSeparateGripSlideAndStandstill) {
    TyreEffects tyres;
    struct Case {
        const char* what;
        float sideways, forward, speed;
        bool held;
        bool marks, smokes;
    } cases[] = {
        {"cornering on grip", 0.08f, 0, 20, false, false, false},
        {"a gentle slide", 0.2f, 0, 20, false, true, false},
        {"a drift", 0.45f, 0, 15, false, true, true},
        {"a drift to the other side", -0.45f, 0, 15, false, true, true},
        {"sideways at walking pace", 0.45f, 0, 1, false, false, false},
        {"locked by the handbrake", 0.05f, 0.05f, 18, false, true, true},
        {"a burnout at a standstill", 0, 0.15f, 0, false, true, true},
        {"hard braking held by ABS", 0, 0, 20, true, true, true},
        {"ABS as the car stops", 0, 0, 1, true, false, false},
        {"nonsense readings", NAN, 0, NAN, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        float slip = TyreEffects::SlipAmount(c.sideways, c.forward, c.speed, c.held);
        EXPECT_GE(slip, 0);
        EXPECT_LE(slip, 1);
        EXPECT_EQ(slip >= tyres.markSlip, c.marks) << slip;
        EXPECT_EQ(slip >= tyres.smokeSlip, c.smokes) << slip;
    }
}

TEST_F(DrivingFeelTest, AHandbrakeTurnSmokesMarksTheRoadAndSquealsThenItStops) {
    Ground();
    VehicleController* car = Car({0, 0.2f, 0});
    auto* tyres = car->gameObject().AddComponent<TyreEffects>();
    tyres->squealClip = Hum();
    VehicleInput& input = Drive(car);
    input.throttle = 1;
    Seconds(4);
    const SkidMarkBuffer& marks = engine->System<SkidMarkBuffer>();
    const ParticleBuffer& particles = engine->System<ParticleBuffer>();
    EXPECT_EQ(marks.serial(), 0u) << "straight and on grip: no marks";
    EXPECT_EQ(particles.emitted(), 0u);
    ASSERT_GT(car->speed, 40);

    input.throttle = 0;
    input.steer = 1;
    input.handbrake = 1;
    Seconds(0.6);
    EXPECT_GT(tyres->MaxSlip(), tyres->smokeSlip);
    EXPECT_GT(marks.serial(), 8u);
    EXPECT_GT(particles.AliveCount(engine->time.time), 10);
    AudioSource* squeal = tyres->squealSource();
    ASSERT_NE(squeal, nullptr);
    EXPECT_TRUE(squeal->isPlaying());
    EXPECT_GT(squeal->volume, 0.3f);
    // Marks lie on the road, under the car's path.
    for (const auto& q : marks.quads())
        for (const Vector3& c : q.corners) EXPECT_NEAR(c.y, 0.025f, 0.05f);

    input = {};
    input.brake = 0.2f;
    Until([&] { return car->speed < 1; }, 10);
    input = {};
    Seconds(1);
    uint64_t laid = marks.serial();
    Seconds(1);
    EXPECT_EQ(marks.serial(), laid) << "standing still lays nothing";
    EXPECT_LT(tyres->MaxSlip(), tyres->markSlip);
    EXPECT_FALSE(squeal->isPlaying());
}

TEST_F(DrivingFeelTest, AHardHitSparksShakesTheCameraAndSoundsLoudAKnockOnlyTicks) {
    engine->System<VehicleSettings>().crashClips = {
        AudioClip::Create("crash", 8000, 1, std::vector<float>(1600, 0.1f))};
    Ground();
    Building("Wall", {0, 0, 25}, {20, 10, 4});
    VehicleController* car = Car({0, 0.2f, 19});
    car->gameObject().AddComponent<CrashEffects>();
    ChaseCameraFeel* feel = FollowingCamera(car);
    Drive(car);
    Seconds(1);
    const ParticleBuffer& particles = engine->System<ParticleBuffer>();
    auto crashVolume = [&]() -> float {
        Transform* sound = car->transform().Find("All Audio Sources/Crash Sound AudioSource");
        return sound ? sound->gameObject().GetComponent<AudioSource>()->volume : -1.f;
    };

    car->rigidbody()->SetVelocity({0, 0, 3});  // a knock
    float knock = -1;
    Until([&] { return (knock = crashVolume()) >= 0; }, 3);
    ASSERT_GE(knock, 0) << "the car touched the wall";
    EXPECT_LT(knock, 0.2f);
    Seconds(0.5);
    EXPECT_EQ(particles.emitted(), 0u);
    EXPECT_EQ(feel->shake(), 0);
    ASSERT_LT(crashVolume(), 0) << "the knock's sound is over";

    car->transform().SetPosition({0, 0.2f, 5});
    car->rigidbody()->SetVelocity({0, 0, 16});
    bool sparked = Until([&] { return particles.emitted() > 0; }, 3) > 0;
    ASSERT_TRUE(sparked);
    EXPECT_GE(particles.emitted(), 20u);
    int glowing = 0;
    particles.ForEachAlive(engine->time.time, [&](const ParticleState& p) {
        glowing += p.glow ? 1 : 0;
        EXPECT_NEAR(p.position.z, 23, 3) << "at the wall";
    });
    EXPECT_GT(glowing, 0);
    EXPECT_GT(feel->shake(), 0.3f);
    EXPECT_GT(crashVolume(), 0.6f) << "a loud crash";
}

TEST_F(DrivingFeelTest, ShakeIsBoundedDiesAwaySoonAndLeavesTheCameraWhereItWouldBe) {
    Ground();
    VehicleController* car = Car({0, 0.2f, 0});
    ChaseCameraFeel* feel = FollowingCamera(car);
    auto* chase = feel->GetComponent<ChaseCamera>();
    // A twin that never shakes, following the same car.
    auto* twin = engine->CreateObject("Twin")->AddComponent<ChaseCamera>();
    twin->SetTarget(&car->gameObject());
    VehicleInput& input = Drive(car);
    input.throttle = 0.6f;
    Frames(2);
    for (int i = 0; i < 10; ++i) feel->AddShake(1);
    feel->AddShake(NAN);
    EXPECT_LE(feel->shake(), 1);
    float largest = 0, apart = 0;
    for (int i = 0; i < 20; ++i) {
        Frame();
        largest = std::max(largest, chase->shakeOffset.Magnitude());
        apart =
            std::max(apart, Vector3::Distance(chase->transform().position(), twin->transform().position()));
    }
    EXPECT_GT(largest, feel->maxShake * 0.3f);
    EXPECT_LE(largest, feel->maxShake * std::sqrt(2.f));
    EXPECT_LE(apart, largest + 1e-3f);
    Seconds(1.0 / feel->shakeDecay);
    EXPECT_EQ(feel->shake(), 0);
    EXPECT_EQ(chase->shakeOffset.SqrMagnitude(), 0);
    Frame();
    EXPECT_LT(Vector3::Distance(chase->transform().position(), twin->transform().position()), 1e-3f)
        << "no shake is left in the camera's path";
}

TEST_F(DrivingFeelTest, FieldOfViewWidensWithSpeedWithinItsBounds) {
    ChaseCameraFeel* feel = FollowingCamera(nullptr);
    Frames(1);
    const float base = 60, top = base + feel->extraFieldOfView;
    float previous = 0;
    for (float speed : {-40.f, 0.f, 30.f, 60.f, 100.f, 170.f, 400.f, 1e9f}) {
        float fov = feel->FieldOfViewFor(speed);
        EXPECT_GE(fov, previous) << speed;
        EXPECT_GE(fov, base);
        EXPECT_LE(fov, top);
        previous = fov;
    }
    EXPECT_FLOAT_EQ(feel->FieldOfViewFor(20), base);
    EXPECT_FLOAT_EQ(feel->FieldOfViewFor(500), top);
    EXPECT_FLOAT_EQ(feel->FieldOfViewFor(NAN), base);
    for (float drift : {-3.f, -0.5f, 0.5f, 3.f, INFINITY, NAN}) {
        EXPECT_LE(std::fabs(feel->SwingFor(drift, 90)), feel->maxSwing) << drift;
        EXPECT_EQ(feel->SwingFor(drift, 5), 0) << "creeping: no swing";
    }
    EXPECT_GT(feel->SwingFor(0.5f, 90), 0) << "towards the slide";
}

TEST_F(DrivingFeelTest, TheCameraEasesToAWiderViewWhenFastAndSwingsInADrift) {
    Ground();
    VehicleController* car = Car({0, 0.2f, 0});
    ChaseCameraFeel* feel = FollowingCamera(car);
    Camera* camera = feel->GetComponent<Camera>();
    VehicleInput& input = Drive(car);
    input.throttle = 1;
    Frames(3);
    EXPECT_NEAR(camera->fieldOfView, 60, 0.5f);
    Seconds(7);
    ASSERT_GT(car->speed, 80);
    EXPECT_GT(camera->fieldOfView, 64);
    EXPECT_LE(camera->fieldOfView, 60 + feel->extraFieldOfView);
    EXPECT_LT(camera->fieldOfView, feel->FieldOfViewFor(car->speed) + 0.01f);

    input.throttle = 0;
    input.steer = 1;
    input.handbrake = 1;
    float widest = 0, step = 0, last = feel->swing();
    for (int i = 0; i < 60; ++i) {
        Frame();
        widest = std::max(widest, std::fabs(feel->swing()));
        step = std::max(step, std::fabs(feel->swing() - last));
        last = feel->swing();
    }
    EXPECT_GT(widest, 4) << "the camera swings out in the slide";
    EXPECT_LE(widest, feel->maxSwing);
    EXPECT_LT(step, 2) << "smoothly";
    EXPECT_EQ(feel->GetComponent<ChaseCamera>()->yawOffset, feel->swing());
}

TEST_F(DrivingFeelTest, EnginePitchClimbsWithTheRevsAndDropsAtEveryUpshift) {
    Ground();
    VehicleController* car = Car({0, 0.2f, 0});
    auto* audio = car->gameObject().AddComponent<EngineAudio>();
    audio->engineClip = Hum();
    VehicleInput& input = Drive(car);
    Seconds(1);
    AudioSource* source = audio->source();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->pitch, audio->idlePitch, 0.1f) << "idling";
    float idleVolume = source->volume;

    input.throttle = 1;
    int upshifts = 0, gear = car->currentGear;
    float before = 0, climbFrom = source->pitch;
    for (int i = 0; i < 60 * 12 && upshifts < 3; ++i) {
        float pitch = source->pitch;
        Frame();
        EXPECT_FLOAT_EQ(source->pitch, audio->PitchFor(car->engineRPM, car->minEngineRPM, car->maxEngineRPM));
        if (car->currentGear > gear) {
            SCOPED_TRACE("upshift to gear " + std::to_string(car->currentGear + 1));
            EXPECT_GT(pitch, climbFrom + 0.15f) << "it climbed through the gear";
            before = pitch;
            Seconds(0.4);
            EXPECT_LT(source->pitch, before - 0.1f) << "and falls back in the next";
            climbFrom = source->pitch;
            gear = car->currentGear;
            ++upshifts;
        }
    }
    EXPECT_EQ(upshifts, 3);
    EXPECT_GT(source->volume, idleVolume);
    EXPECT_LE(source->pitch, audio->topPitch);

    car->KillEngine();
    Frames(2);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(DrivingFeelTest, SirenLightWashFlashesBlueAndRedOnlyWhileThePoliceLightsAreOn) {
    Ground();
    VehicleController* car = Car({0, 0.2f, 0});
    auto* wash = car->gameObject().AddComponent<GX_SirenLightWash>();
    Frames(2);
    Light* light = wash->light();
    ASSERT_NE(light, nullptr);
    EXPECT_FALSE(light->enabled());

    car->sirenLightOn = true;
    car->InvokePoliceLightsActivated(1);
    bool blue = false, red = false;
    for (int i = 0; i < 40; ++i) {
        Frame();
        ASSERT_TRUE(light->enabled());
        blue = blue || light->color.b > 0.9f;
        red = red || light->color.r > 0.9f;
    }
    EXPECT_TRUE(blue && red);
    EXPECT_EQ(light->kind, Light::Kind::Point);
    EXPECT_GT(light->transform().position().y, car->transform().position().y + 1);

    car->sirenLightOn = false;
    car->InvokePoliceLightsActivated(0);
    Frames(3);
    EXPECT_FALSE(light->enabled());
}

}  // namespace
}  // namespace gx
