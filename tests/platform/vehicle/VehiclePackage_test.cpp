#include "platform/vehicle/VehiclePackage.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Shape.h"
#include "platform/input/Input.h"
#include "platform/vehicle/MobileVehicleControls.h"
#include "platform/vehicle/PlayerVehicleInput.h"
#include "platform/vehicle/VehicleDashboardInputs.h"
#include "platform/vehicle/VehicleTestWorld.h"
#include "platform/vehicle/WheelCollider.h"

namespace gx {
namespace {

class VehiclePackageTest : public test::VehicleWorld {
protected:
    void SetUp() override {
        VehicleWorld::SetUp();
        Resources::RegisterPrefab("Player Cars/Test Sedan", [](Engine& e) {
            VehicleDesign design;
            design.name = "Test Sedan";
            return VehicleFactory::BuildPatrolCar(e, design);
        });
        Resources::RegisterPrefab("Props/Crate", [](Engine& e) { return e.CreateObject("Crate"); });
        Resources::RegisterPrefab("Wheels/Big", [](Engine& e) {
            GameObject* wheel = e.CreateObject("Big");
            wheel->AddComponent<Shape>(Shape::Kind::Cylinder, Vector3{0.9f, 0.3f, 0.9f}, nullptr);
            return wheel;
        });
    }
};

TEST_F(VehiclePackageTest, SpawnedPlayerVehicleIsRegisteredWithItsFlags) {
    VehicleController* car = engine->System<VehiclePackage>().SpawnPlayerVehicle(
        "Player Cars/Test Sedan", {5, 1, 2}, Quaternion::Euler(0, 90, 0), true, false, false);
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->gameObject().name(), "Test Sedan(Clone)");
    EXPECT_EQ(car->transform().position(), (Vector3{5, 1, 2}));
    EXPECT_EQ(engine->System<VehiclePackage>().ActivePlayerVehicle(), car);
    EXPECT_FALSE(car->canControl);
    EXPECT_FALSE(car->engineRunning);
    EXPECT_NE(dynamic_cast<PlayerVehicleInput*>(car->inputSource()), nullptr);

    VehicleController* other = engine->System<VehiclePackage>().SpawnPlayerVehicle("Player Cars/Test Sedan",
                                                                                   {}, {}, false, true, true);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(engine->System<VehiclePackage>().ActivePlayerVehicle(), car);  // not registered
    EXPECT_TRUE(other->canControl);
    EXPECT_TRUE(other->engineRunning);
    EXPECT_EQ(other->inputSource(), nullptr);

    EXPECT_EQ(
        engine->System<VehiclePackage>().SpawnPlayerVehicle("Player Cars/Missing", {}, {}, true, true, true),
        nullptr);
    EXPECT_EQ(engine->System<VehiclePackage>().SpawnPlayerVehicle("Props/Crate", {}, {}, true, true, true),
              nullptr);
    Frame();
    EXPECT_EQ(engine->Find("Crate(Clone)"), nullptr);  // a template without a car is not left behind
    EXPECT_EQ(engine->System<VehiclePackage>().ActivePlayerVehicle(), car);
}

TEST_F(VehiclePackageTest, ThePlayersControlsMoveWithThePlayerVehicleAndDriveIt) {
    Ground();
    VehicleController* first = Car({-10, 0.2f, 0});
    VehicleController* second = Car({10, 0.2f, 0});
    engine->System<VehiclePackage>().SetPlayerVehicle(first, true, true);
    engine->System<VehiclePackage>().SetPlayerVehicle(second, true, true);
    EXPECT_EQ(first->inputSource(), nullptr);
    platform->input().SetKey(Key::W, true);
    Seconds(3);
    EXPECT_LT(first->speed, 0.5f);
    EXPECT_GT(second->speed, 30);

    engine->Destroy(&second->gameObject());
    Frame();
    EXPECT_EQ(engine->System<VehiclePackage>().ActivePlayerVehicle(), nullptr);
}

TEST_F(VehiclePackageTest, BehaviourPresetsAreEightDistinctSetsChosenByIndex) {
    const auto& presets = VehicleBehavior::Presets();
    std::set<std::string> names;
    for (int i = 0; i < VehicleBehavior::kCount; ++i) {
        names.insert(presets[i].name);
        for (int j = 0; j < i; ++j) {
            const VehicleBehavior& a = presets[i];
            const VehicleBehavior& b = presets[j];
            bool same = a.steeringHelper == b.steeringHelper && a.tractionHelper == b.tractionHelper &&
                        a.abs == b.abs && a.esp == b.esp && a.tcs == b.tcs &&
                        a.steerHelperScale == b.steerHelperScale && a.frontGrip == b.frontGrip &&
                        a.rearGrip == b.rearGrip && a.counterSteering == b.counterSteering &&
                        a.antiRollScale == b.antiRollScale && a.airControl == b.airControl;
            EXPECT_FALSE(same) << "presets " << i << " and " << j;
        }
    }
    EXPECT_EQ(names.size(), 8u);

    EXPECT_TRUE(engine->System<VehiclePackage>().SetBehaviorPreset(2));
    EXPECT_EQ(engine->System<VehiclePackage>().Behavior().name, "Drift");
    EXPECT_FALSE(engine->System<VehiclePackage>().SetBehaviorPreset(8));
    EXPECT_FALSE(engine->System<VehiclePackage>().SetBehaviorPreset(-1));
    EXPECT_EQ(engine->System<VehiclePackage>().BehaviorPresetIndex(), 2);
    Engine other(*platform);  // each engine has its own package
    EXPECT_EQ(other.System<VehiclePackage>().BehaviorPresetIndex(), 0);
}

TEST_F(VehiclePackageTest, OnScreenControlsSteerInEachOfTheirFourModes) {
    VehicleController* car = Car();
    GameObject* hud = engine->CreateObject("HUD");
    auto* controls = hud->AddComponent<MobileVehicleControls>();
    controls->gas = 1;
    controls->steerRight = true;
    controls->tiltAngle = -15;
    controls->wheelAngle = 135;
    controls->joystick = {0.5f, -0.8f};

    struct Case {
        MobileControllerMode mode;
        float steer, throttle, brake;
    };
    const Case cases[] = {{MobileControllerMode::TouchButtons, 1, 1, 0},
                          {MobileControllerMode::Tilt, -0.5f, 1, 0},
                          {MobileControllerMode::SteeringWheel, 0.5f, 1, 0},
                          {MobileControllerMode::Joystick, 0.5f, 0, 0.8f}};
    engine->System<VehiclePackage>().SetMobileControllerEnabled(true);
    PlayerVehicleInput player;
    for (const Case& c : cases) {
        engine->System<VehiclePackage>().SetMobileController(c.mode);
        VehicleInput in;
        player.ReadInput(*car, in);
        EXPECT_NEAR(in.steer, c.steer, 1e-5f) << static_cast<int>(c.mode);
        EXPECT_NEAR(in.throttle, c.throttle, 1e-5f) << static_cast<int>(c.mode);
        EXPECT_NEAR(in.brake, c.brake, 1e-5f) << static_cast<int>(c.mode);
    }
    // Without the on-screen set the keyboard answers.
    hud->SetActive(false);
    EXPECT_EQ(engine->System<VehiclePackage>().ActiveMobileControls(), nullptr);
    platform->input().SetKey(Key::A, true);
    VehicleInput in;
    player.ReadInput(*car, in);
    EXPECT_EQ(in.steer, -1);
    engine->System<VehiclePackage>().SetMobileControllerEnabled(false);
}

TEST_F(VehiclePackageTest, ChangingWheelsSwapsEveryModelAndCanAdoptItsRadius) {
    Ground();
    VehicleController* car = Car({0, 0.2f, 0});
    Seconds(1);
    float before = car->transform().position().y;
    // With false as the last argument the models change but the physical radius stays 0.34, even
    // though the new model is larger.
    ASSERT_TRUE(VehiclePackage::ChangeWheels(*car, "Wheels/Big", false));
    Frame();
    for (WheelCollider* w : car->AllWheelColliders()) {
        ASSERT_TRUE(w->wheelModel);
        EXPECT_EQ(w->wheelModel->name(), "Big(Clone)");
        EXPECT_NEAR(w->radius, 0.34f, 1e-5f);
    }
    ASSERT_TRUE(VehiclePackage::ChangeWheels(*car, "Wheels/Big", true));
    Seconds(1);
    for (WheelCollider* w : car->AllWheelColliders()) EXPECT_NEAR(w->radius, 0.45f, 1e-5f);
    // The radius grows from 0.34 to 0.45, so the car should ride 0.45 - 0.34 = 0.11 higher once it
    // has settled for a second.
    EXPECT_NEAR(car->transform().position().y, before + 0.11f, 0.03f);  // bigger wheels lift the car
    EXPECT_FALSE(VehiclePackage::ChangeWheels(*car, "Wheels/None", true));
}

TEST_F(VehiclePackageTest, NewAudioSourceGoesUnderAllAudioSourcesAndCanRemoveItself) {
    VehicleController* car = Car();
    auto clip = AudioClip::Create("beep", 8000, 1, std::vector<float>(800, 0.2f));  // 0.1 s
    // The last three flags are loop, play at once and remove when finished. The horn loops
    // silently until started and stays under the car.
    AudioSource* horn = VehiclePackage::NewAudioSource(car->gameObject(), "Horn Sound AudioSource", 20, 60,
                                                       0.72f, clip, true, false, false);
    ASSERT_NE(horn, nullptr);
    EXPECT_EQ(&horn->gameObject(),
              &car->transform().Find("All Audio Sources/Horn Sound AudioSource")->gameObject());
    EXPECT_FALSE(horn->isPlaying());
    EXPECT_EQ(horn->spatialBlend, 1);
    EXPECT_TRUE(horn->loop);

    VehiclePackage::NewAudioSource(car->gameObject(), "Crash Sound AudioSource", 5, 20, 1, clip, false, true,
                                   true);
    ASSERT_NE(car->transform().Find("All Audio Sources/Crash Sound AudioSource"), nullptr);
    // The clip lasts 800 / 8000 = 0.1 s, so after 0.5 s the one-shot crash sound has ended and its
    // object must be gone, while the horn remains.
    Seconds(0.5);
    EXPECT_EQ(car->transform().Find("All Audio Sources/Crash Sound AudioSource"), nullptr);
    EXPECT_NE(car->transform().Find("All Audio Sources/Horn Sound AudioSource"), nullptr);
}

TEST_F(VehiclePackageTest, DashboardValuesFollowTheActivePlayerVehicle) {
    Ground();
    GameObject* hud = engine->CreateObject("Dashboard");
    auto* dash = hud->AddComponent<VehicleDashboardInputs>();
    Frame();
    EXPECT_TRUE(dash->neutralGear);
    EXPECT_EQ(dash->kmh, 0);

    VehicleController* car = Car({0, 0.2f, 0});
    engine->System<VehiclePackage>().SetPlayerVehicle(car, true, true);
    VehicleInput& in = Drive(car);  // script input replaces the player's controls here
    in.throttle = 1;
    car->highBeamHeadLightsOn = true;
    car->indicatorsOn = VehicleController::Indicator::All;
    Seconds(3);
    EXPECT_NEAR(dash->kmh, car->speed, 1e-3f);
    EXPECT_GT(dash->rpm, car->minEngineRPM);
    EXPECT_GT(dash->rpmNeedleRotation, 0);
    EXPECT_EQ(dash->direction, 1);
    EXPECT_FALSE(dash->neutralGear);
    EXPECT_TRUE(dash->highBeam);
    EXPECT_EQ(dash->indicators, 3);
    in.throttle = 0;
    in.handbrake = 1;
    Frames(2);
    EXPECT_TRUE(dash->park);
}

}  // namespace
}  // namespace gx
