// The free-drive spawner lives in content/world; its tests sit with the cars it spawns.
#include "content/world/FreeDrive.h"

#include "content/vehicles/CarTemplates.h"
#include "content/vehicles/DriveRecorder.h"
#include "game/flow/PersistentCarrier.h"
#include "game/missions/MissionData.h"
#include "game/profile/GX_Keys.h"
#include "game/profile/GX_PlayerCars.h"
#include "game/widgets/HornAndSiren.h"
#include "platform/audio/AudioListener.h"
#include "platform/camera/ChaseCamera.h"
#include "platform/engine/Camera.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehiclePackage.h"
#include "support/EngineFixture.h"

namespace gx::test {
namespace {

using content::FreeDrive;

// A small driving scene built like the City: ground, the spawn points, a main camera, the inactive
// traffic system and the spawner.
void BuildDriveScene(Engine& engine) {
    // The unnamed scene pieces matter to the tests by position: the ground's top is at y = 0 and
    // the spawn point sits just above it.
    GameObject* ground = engine.CreateObject("Ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>(Vector3{400, 1, 400});
    GameObject* points = engine.CreateObject("SpawnPoints");
    GameObject* spawn = engine.CreateObject("SpawnPoint 0", &points->transform());
    // A yaw of 90 degrees turns forward from +z to +x. The tests rely on this: the car's forward.x
    // must be near 1, and the camera behind it must have a smaller x.
    spawn->transform().SetPositionAndRotation({30, 0.25f, -12}, Quaternion::Euler(0, 90, 0));
    GameObject* camera = engine.CreateObject("Main Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<Camera>();
    // Left inactive so that a test can tell whether the spawner switched it on.
    engine.CreateObject(FreeDrive::kTrafficSystem)->SetActive(false);
    content::AddFreeDrive(engine);
}

// Fixture that registers an empty Start scene and the small City. A test sets the game mode and
// saved preferences first, then calls StartCity, because the spawner makes its choice during the
// first frame after the load.
class FreeDriveTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        content::RegisterCarTemplates();
        // Start has index 0, the scene Escape must lead to. It can stay empty because only its
        // name is checked.
        engine->RegisterScene(0, "Start", [](Engine&) {});
        engine->RegisterScene(2, "City", BuildDriveScene);
    }
    void TearDown() override {
        SetMode(MissionData::GameMode::Free);  // the catalogue asset is shared by the whole run
        EngineFixture::TearDown();
    }
    static void SetMode(MissionData::GameMode mode) {
        // Without a catalogue instance this does nothing, so TearDown can call it in any case.
        if (auto missions = MissionData::Instance()) missions->selectedGameMode = static_cast<int>(mode);
    }
    FreeDrive* StartCity() {
        EXPECT_TRUE(engine->LoadScene("City"));
        // The spawner does its work in this frame, so callers can look for the car as soon as this
        // returns.
        Frame();
        return engine->FindObjectOfType<FreeDrive>();
    }
    GameObject* TrafficSystem() {
        GameObject* found = nullptr;
        // The walk has to include inactive objects, since the traffic system starts switched off.
        // Returning false once it is found ends the walk.
        engine->ForEachObject(true, [&](GameObject& o) {
            if (o.name() == FreeDrive::kTrafficSystem) found = &o;
            return !found;
        });
        return found;
    }
    Input& input() { return platform->input(); }
    void Press(Key key) {
        // Press and release each get their own input frame and engine frame, so code that reacts
        // to the key going down sees one press per call.
        input().BeginFrame();
        input().SetKey(key, true);
        Frame();
        input().BeginFrame();
        input().SetKey(key, false);
        Frame();
    }
};

TEST_F(FreeDriveTest, FreshStartSpawnsTheFirstCatalogueCarReadyToDriveWithTheCameraBehindIt) {
    FreeDrive* freeDrive = StartCity();
    ASSERT_NE(freeDrive, nullptr);
    EXPECT_TRUE(freeDrive->running());
    GameObject* car = engine->Find("PatrolSedan(Clone)");
    ASSERT_NE(car, nullptr);
    auto* controller = car->GetComponent<VehicleController>();
    EXPECT_EQ(freeDrive->car(), controller);
    EXPECT_EQ(VehiclePackage::ActivePlayerVehicle(), controller);
    EXPECT_TRUE(controller->canControl);
    EXPECT_TRUE(controller->engineRunning);
    EXPECT_EQ(VehiclePackage::BehaviorPresetIndex(), FreeDrive::kPursuitPreset);
    // The tolerance of 0.5 leaves room for the car to settle on its wheels during the first frame.
    EXPECT_LT(Vector3::Distance(car->transform().position(), {30, 0.25f, -12}), 0.5f);
    EXPECT_GT(car->transform().forward().x, 0.99f) << "faces the way the spawn point does";
    ASSERT_NE(car->GetComponent<content::DriveRecorder>(), nullptr);

    Camera* camera = Camera::main(*engine);
    auto* chase = camera->GetComponent<ChaseCamera>();
    ASSERT_NE(chase, nullptr);
    EXPECT_EQ(chase->target.get(), car);
    // The car faces +x here, so a camera with a smaller x is behind it.
    EXPECT_LT(camera->transform().position().x, car->transform().position().x) << "behind the car";
    EXPECT_NE(engine->FindObjectOfType<AudioListener>(), nullptr);
    EXPECT_TRUE(TrafficSystem()->activeSelf());

    // Held throttle drives it away from the spawn point.
    input().SetKey(Key::W, true);
    engine->RunSeconds(3);
    EXPECT_GT(controller->speed, 20);
    EXPECT_GT(car->GetComponent<content::DriveRecorder>()->DistanceFromOrigin(), 10);
}

TEST_F(FreeDriveTest, TheSavedSelectionPicksTheCar) {
    // Must be saved before the scene loads, because the spawner reads it when it picks the car.
    // The stored name carries the "(Clone)" ending of a spawned object, while catalogue names do
    // not.
    platform->prefs().SetString(keys::kSelectedVehicle, "InterceptorSUV(Clone)");
    StartCity();
    EXPECT_NE(engine->Find("InterceptorSUV(Clone)"), nullptr);
    EXPECT_EQ(engine->Find("PatrolSedan(Clone)"), nullptr);
}

TEST(FreeDriveChoice, FirstCatalogueCarNamedInTheSelectionElseTheFirstCar) {
    GX_PlayerCars catalogue;
    for (const char* name : {"PatrolSedan", "CityCompact", "InterceptorSUV"})
        catalogue.playerCars.push_back({{name}, 0, 0});
    // The saved name only has to contain a catalogue name: "CityCompact(Clone)" gives CityCompact.
    // "Bicycle(Clone)" contains none of the three, so the first entry, PatrolSedan, is used.
    const std::pair<const char*, const char*> cases[] = {
        {"CityCompact(Clone)", "CityCompact"},
        {"InterceptorSUV(Clone)", "InterceptorSUV"},
        {"", "PatrolSedan"},
        {"Bicycle(Clone)", "PatrolSedan"},
    };
    for (auto [selected, expected] : cases)
        EXPECT_EQ(FreeDrive::ChooseCar(catalogue, selected)->car.name, expected) << selected;
    // With no cars there is no first entry to fall back on, so callers have to handle a null
    // result.
    EXPECT_EQ(FreeDrive::ChooseCar(GX_PlayerCars{}, "PatrolSedan(Clone)"), nullptr);
}

TEST_F(FreeDriveTest, StepsAsideInAMissionAndBesideAGameplayManager) {
    SetMode(MissionData::GameMode::Chase);
    FreeDrive* inMission = StartCity();
    EXPECT_FALSE(inMission->running());
    EXPECT_EQ(engine->Find("PatrolSedan(Clone)"), nullptr);
    EXPECT_FALSE(TrafficSystem()->activeSelf());

    // Back to free mode, so in the second half only the manager object can be what holds the
    // spawner back.
    SetMode(MissionData::GameMode::Free);
    ASSERT_TRUE(engine->LoadScene("City"));
    // Added after the load but before the first frame. The spawner therefore has to look for the
    // manager when it starts, not when it is added to the scene.
    engine->CreateObject(FreeDrive::kGameplayManager);
    Frame();
    EXPECT_FALSE(engine->FindObjectOfType<FreeDrive>()->running());
    EXPECT_EQ(engine->Find("PatrolSedan(Clone)"), nullptr);
}

TEST_F(FreeDriveTest, ASceneWithoutASpawnPointGetsNoCarAndKeepsRunning) {
    // This scene holds the spawner alone, without SpawnPoints, camera or traffic system, so it
    // must cope with all of them being absent.
    engine->RegisterScene(3, "Parking", [](Engine& e) { content::AddFreeDrive(e); });
    ASSERT_TRUE(engine->LoadScene("Parking"));
    Frames(3);  // logs that there is no spawn point
    EXPECT_EQ(engine->FindObjectOfType<FreeDrive>()->car(), nullptr);
    EXPECT_EQ(VehiclePackage::ActivePlayerVehicle(), nullptr);
}

TEST_F(FreeDriveTest, EscapeGoesBackToTheMenuThroughTheSceneLoader) {
    GameObject* loader = engine->CreateObject("PersistentCarrier");
    loader->AddComponent<PersistentCarrier>();
    // StartCity loads a scene, which would otherwise destroy the loader before Escape is pressed.
    engine->DontDestroyOnLoad(loader);
    // No scene has index -1, so a notification that never came cannot pass for the Start scene's
    // 0.
    int asked = -1;
    PersistentCarrier::Instance->OnNotifySceneLoad.Subscribe([&](int scene) { asked = scene; });
    StartCity();
    Press(Key::Escape);
    EXPECT_EQ(asked, 0);
    // The loader announces the scene first and the change itself may take some frames, so the
    // active scene is checked only after these.
    Frames(3);
    EXPECT_EQ(engine->activeScene().name, "Start");
}

TEST_F(FreeDriveTest, WithoutASceneLoaderEscapeStillLeavesForTheMenu) {
    // No PersistentCarrier was created, so the spawner has to change the scene by itself.
    StartCity();
    Press(Key::Escape);
    Frames(2);
    EXPECT_EQ(engine->activeScene().name, "Start");
}

TEST_F(FreeDriveTest, WithoutTheHudsButtonsHornAndSirenKeysWorkTheCar) {
    StartCity();
    VehicleController* car = engine->FindObjectOfType<FreeDrive>()->car();
    ASSERT_NE(car, nullptr);
    // The horn follows the key, on while H is held and off after release, so the two halves are
    // driven by hand instead of with Press. The siren instead flips on each press of E.
    input().SetKey(Key::H, true);
    Frame();
    EXPECT_TRUE(car->hornOn);
    input().BeginFrame();
    input().SetKey(Key::H, false);
    Frame();
    EXPECT_FALSE(car->hornOn);
    Press(Key::E);
    EXPECT_TRUE(car->sirenSoundOn);
    Press(Key::E);
    EXPECT_FALSE(car->sirenSoundOn);
}

TEST_F(FreeDriveTest, WithTheHudsButtonsTheKeysAreTheirsAndOnePressSwitchesTheSirenOnce) {
    engine->RegisterScene(3, "Parking", [](Engine& e) {
        GameObject* hud = e.CreateObject("HudCanvas");  // before the spawner, so its buttons run first
        // These buttons listen to the same keys as the spawner, which must leave the keys to them
        // when they exist.
        hud->AddComponent<HornButton>();
        hud->AddComponent<SirenSoundButton>();
        BuildDriveScene(e);
    });
    ASSERT_TRUE(engine->LoadScene("Parking"));
    Frame();
    VehicleController* car = engine->FindObjectOfType<FreeDrive>()->car();
    ASSERT_NE(car, nullptr);
    Press(Key::E);
    // If the button and the spawner both acted on this press, the siren would go on and straight
    // off again, and this would read false.
    EXPECT_TRUE(car->sirenSoundOn);
    input().SetKey(Key::H, true);
    Frames(2);
    EXPECT_TRUE(car->hornOn);
}

}  // namespace
}  // namespace gx::test
