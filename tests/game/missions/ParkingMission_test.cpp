#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/missions/ParkingMissions.h"
#include "content/scenes/DrivingHud.h"
#include "content/scenes/MissionHud.h"
#include "content/vehicles/CarTemplates.h"
#include "game/driving/GX_GameplayManager.h"
#include "game/driving/GX_UICanvasManager.h"
#include "game/missions/MissionData.h"
#include "game/missions/ParkingManager.h"
#include "game/missions/SPMissionManager.h"
#include "game/profile/GX_Keys.h"
#include "game/profile/GX_PlayerCars.h"
#include "game/widgets/MapTargetHandler.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Resources.h"
#include "platform/nav/RoadRouteNavigator.h"
#include "platform/network/NetworkView.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/vehicle/VehicleController.h"
#include "game/missions/MissionTestScene.h"
#include "support/EngineFixture.h"

namespace gx::test {
namespace {

constexpr Vector2 kBay{0, 30};  // the bay's middle; its axis runs along +z, entered from the south

// Two missions on open ground: a bay to drive into nose first, and the same bay to back into.
content::ParkingMissionSet TestMissions() {
    content::ParkingMissionSet set;
    for (bool reverse : {false, true}) {
        content::ParkingMissionSet::Mission m;
        m.spawn = {-40, 0};
        m.spawnHeading = 0;
        m.bay = kBay;
        m.bayHeading = 0;
        m.margin = 1.2f;
        m.reverse = reverse;
        set.missions.push_back(m);
    }
    return set;
}

void BuildScene(Engine& engine) {
    BuildMissionTestScene(engine, 400, {-60, 0.25f, -60});
}

class ParkingMissionTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        content::RegisterCarTemplates();
        auto missions = std::make_shared<content::ParkingMissionSet>(TestMissions());
        for (size_t i = 0; i < missions->missions.size(); ++i)
            Resources::RegisterPrefab("Missions/Parking/" + std::to_string(i), [missions, i](Engine& e) {
                return content::BuildParkingMission(e, *missions, i);
            });
        data = MissionData::Instance();
        ASSERT_TRUE(data);
        saved = *data;
        data->selectedGameMode = static_cast<int>(MissionData::GameMode::Parking);
        data->ParkingMissionData.missionStartTimes[0] = data->ParkingMissionData.missionStartTimes[1] = 60;
        engine->RegisterScene(0, "Start", [](Engine& e) { e.CreateObject("Menu"); });
        engine->RegisterScene(3, "Parking", BuildScene);
    }
    void TearDown() override {
        *data = saved;
        EngineFixture::TearDown();
    }
    void Play(int mission) {
        data->selectedMissionIndex = mission;
        ASSERT_TRUE(engine->LoadScene("Parking"));
        Frame();
        engine->RunSeconds(3.3);  // the count-in; the bay shows a frame after the start
        Frame();
        Frame();
    }
    VehicleController* Car() { return GX_GameplayManager::Instance()->currentPlayerCar.get(); }
    ParkingManager* Manager() { return engine->FindObjectOfType<ParkingManager>(); }
    // Puts the car down at (x, z) about the bay's middle, facing `heading` degrees, moving along its
    // heading at `speed` m/s, and lets the physics see it.
    void PlaceCar(float x, float z, float heading, float speed = 0) {
        VehicleController* car = Car();
        car->transform().SetPositionAndRotation({kBay.x + x, 0.3f, kBay.y + z},
                                                Quaternion::Euler(0, heading, 0));
        auto* body = car->GetComponent<Rigidbody>();
        body->SetVelocity(car->transform().forward() * speed);
        body->SetAngularVelocity({});
        for (int i = 0; i < 3; ++i) {
            body->SetVelocity(car->transform().forward() * speed);
            Frame();
        }
    }
    bool Won() { return SPMissionManager::Instance->finished() && Active("MissionCanvas/SuccessWindow"); }
    bool Active(const std::string& path) {
        GameObject* o = engine->Find(path);
        return o && o->activeInHierarchy();
    }
    std::shared_ptr<MissionData> data;
    MissionData saved;
};

TEST_F(ParkingMissionTest, ParkedMeansWhollyInsideClearOfTheMarkersAndAtMostFiveKmh) {
    struct Case {
        const char* what;
        int mission;
        float x, z, heading, speed;
        bool parked;
    } cases[] = {
        {"in the middle at rest", 0, 0, 0, 0, 0, true},
        {"rolling at walking pace", 0, 0, 0, 0, 1.0f, true},
        {"still driving at 7 km/h", 0, 0, 0, 0, 2.0f, false},
        {"nose over the back line", 0, 0, 2.2f, 0, 0, false},
        {"across a side line", 0, 1.3f, 0, 0, 0, false},
        {"tail still out of the mouth", 0, 0, -2.0f, 0, 0, false},
        {"beside the bay, off its inside", 0, 6, 0, 0, 0, false},
        {"nose first in a bay to back into", 1, 0, 0, 0, 0, false},
        {"backed in, facing out", 1, 0, 0, 180, 0, true},
        {"backed in but askew by 40 degrees", 1, 0, 0, 140, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Play(c.mission);
        ParkArea* bay = Manager()->ActiveBay();
        ASSERT_NE(bay, nullptr);
        EXPECT_FALSE(Won()) << "nothing before the car is there";
        PlaceCar(c.x, c.z, c.heading, c.speed);
        EXPECT_EQ(Won(), c.parked);
        EXPECT_EQ(bay->checkActive, !c.parked);
    }
}

TEST_F(ParkingMissionTest, OffTheMarkerAndSlowedDownItParksOnTheNextFrame) {
    Play(0);
    PlaceCar(0, 2.2f, 0);  // on the back line
    ParkArea* bay = Manager()->ActiveBay();
    ASSERT_NE(bay, nullptr);
    EXPECT_FALSE(bay->parkSuccess);
    EXPECT_FALSE(Won());
    PlaceCar(0, 0, 0);  // backed off it, still inside: the marker's trigger exit clears it
    EXPECT_TRUE(Won());
}

TEST_F(ParkingMissionTest, EveryCarGetsABayOfItsOwnSizeAndOnlyThatBayShows) {
    auto catalogue = GX_PlayerCars::Instance();
    ASSERT_TRUE(catalogue);
    ASSERT_GE(catalogue->playerCars.size(), 4u);
    const std::string fourth = catalogue->playerCars[3].car.name;
    platform->prefs().SetString(keys::kSelectedVehicle, fourth);
    platform->prefs().SetInt(fourth + "Owned", 1);
    Play(0);
    ASSERT_EQ(Car()->gameObject().name(), fourth + "(Clone)");
    ParkingManager* manager = Manager();
    ASSERT_EQ(manager->carParkingAreas.size(), catalogue->playerCars.size());
    for (size_t i = 0; i < manager->carParkingAreas.size(); ++i) {
        GameObject* bay = manager->carParkingAreas[i].get();
        EXPECT_EQ(bay->activeSelf(), i == 3) << i;
        auto fleet = content::FindFleetCar(catalogue->playerCars[i].car.name);
        ASSERT_TRUE(fleet);
        Vector2 inside = bay->GetComponent<ParkArea>()->insideSize;
        EXPECT_NEAR(inside.x, fleet->design.bodySize.x + 1.2f - 0.15f, 1e-3f) << i;
    }
    EXPECT_EQ(manager->ActiveBay(), manager->carParkingAreas[3]->GetComponent<ParkArea>());
}

}  // namespace
}  // namespace gx::test
