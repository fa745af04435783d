#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/missions/ChaseMissions.h"
#include "content/scenes/DrivingHud.h"
#include "content/scenes/MissionHud.h"
#include "content/vehicles/CarTemplates.h"
#include "game/driving/GX_GameplayManager.h"
#include "game/driving/GX_UICanvasManager.h"
#include "game/missions/ChaseAIManager.h"
#include "game/missions/ChaseManager.h"
#include "game/missions/MissionData.h"
#include "game/missions/SPMissionManager.h"
#include "game/widgets/MapTargetHandler.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Collision.h"
#include "platform/engine/Resources.h"
#include "platform/indicator/OffScreenIndicator.h"
#include "platform/nav/RoadRouteNavigator.h"
#include "platform/network/NetworkView.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Image.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleWaypoint.h"
#include "platform/vehicle/VehicleWaypointContainer.h"
#include "game/missions/MissionTestScene.h"
#include "support/EngineFixture.h"

namespace gx::test {
namespace {

// One chase on open ground: a square of 200 m, the player 60 m behind the fleeing car.
content::ChaseMissionSet TestChase() {
    content::ChaseMissionSet set;
    content::ChaseMissionSet::Mission m;
    m.route = {{0, 0}, {200, 0}, {200, 200}, {0, 200}};
    m.spawn = {-60, -2.5f};
    m.spawnHeading = 90;
    m.straightSpeed = 40;
    m.cornerSpeed = 20;
    m.health = 100;
    m.damage = 60;
    set.missions.push_back(m);
    return set;
}

void BuildScene(Engine& engine) {
    BuildMissionTestScene(engine, 800, {-100, 0.25f, -100});
}

class ChaseMissionTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        content::RegisterCarTemplates();
        auto chase = std::make_shared<content::ChaseMissionSet>(TestChase());
        Resources::RegisterPrefab("Missions/Chase/0",
                                  [chase](Engine& e) { return content::BuildChaseMission(e, *chase, 0); });
        data = MissionData::Instance();
        ASSERT_TRUE(data);
        saved = *data;
        data->selectedGameMode = static_cast<int>(MissionData::GameMode::Chase);
        data->selectedMissionIndex = 0;
        data->ChaseMissionData.missionStartTimes[0] = 90;
        engine->RegisterScene(0, "Start", [](Engine& e) { e.CreateObject("Menu"); });
        engine->RegisterScene(2, "City", BuildScene);
        ASSERT_TRUE(engine->LoadScene("City"));
        Frame();
    }
    void TearDown() override {
        *data = saved;
        EngineFixture::TearDown();
    }
    void Start() { engine->RunSeconds(3.3); }  // past the count-in
    ChaseAIManager* Quarry() { return engine->FindObjectOfType<ChaseAIManager>(); }
    VehicleController* Car() { return GX_GameplayManager::Instance()->currentPlayerCar.get(); }
    float Bar() { return SPMissionManager::Instance->health->fillAmount(); }
    bool Won() {
        GameObject* o = engine->Find("MissionCanvas/SuccessWindow");
        return o && o->activeInHierarchy();
    }
    // What the player car's chase rule does when it touches `other`.
    void Touch(GameObject& other) {
        ASSERT_TRUE(Car()->missionInteractionAction);
        Collision c;
        c.gameObject = &other;
        Car()->missionInteractionAction(c);
    }
    GameObject& QuarryBody() {
        Transform* body = Quarry()->transform().Find("Body");
        return body ? body->gameObject() : Quarry()->gameObject();
    }
    std::shared_ptr<MissionData> data;
    MissionData saved;
};

TEST_F(ChaseMissionTest, EachAcceptedHitTakesItsDamageWithTwoSecondsOfImmunityAndZeroWins) {
    Start();
    ChaseAIManager* quarry = Quarry();
    ASSERT_NE(quarry, nullptr);
    EXPECT_FLOAT_EQ(Bar(), 1);
    GameObject& body = QuarryBody();
    Touch(body);
    EXPECT_FLOAT_EQ(quarry->health, 40);
    EXPECT_NEAR(Bar(), 0.4f, 1e-5f);
    engine->RunSeconds(1);
    Touch(body);  // within the two seconds: ignored
    EXPECT_FLOAT_EQ(quarry->health, 40);
    engine->RunSeconds(1.1);
    EXPECT_FALSE(Won());
    Touch(body);
    EXPECT_FLOAT_EQ(quarry->health, 0) << "never below 0";
    EXPECT_FLOAT_EQ(Bar(), 0);
    Frame();
    EXPECT_TRUE(Won());
    EXPECT_FALSE(quarry->car()->canControl) << "the caught car stops";
    EXPECT_FALSE(quarry->check);
}

TEST_F(ChaseMissionTest, HitsBeforeTheStartCountButTheCatchWaitsForIt) {
    ChaseAIManager* quarry = Quarry();
    ASSERT_NE(quarry, nullptr);
    EXPECT_TRUE(quarry->car()->canControl) << "it drives off during the count-in";
    quarry->Crashed();
    engine->RunSeconds(2.1);
    quarry->Crashed();
    EXPECT_FLOAT_EQ(quarry->health, 0);
    Frame();
    EXPECT_FALSE(Won());
    Start();
    EXPECT_TRUE(Won());
}

TEST_F(ChaseMissionTest, OnlyTheFleeingCarCountsAsAHit) {
    Start();
    GameObject* wall = engine->CreateObject("Wall");
    wall->SetTag("Building");
    Touch(*wall);
    EXPECT_FLOAT_EQ(Quarry()->health, 100);
    EXPECT_FALSE(SPMissionManager::Instance->finished()) << "buildings do nothing in a chase";
}

TEST_F(ChaseMissionTest, TheIndicatorShowsHalfASecondAfterTheStartAndTheMapFollowsTheCar) {
    auto* indicator = Quarry()->GetComponent<OffScreenIndicator>();
    ASSERT_NE(indicator, nullptr);
    engine->RunSeconds(3.1);  // the count-in ends just short of here
    EXPECT_FALSE(indicator->enabled());
    engine->RunSeconds(0.7);
    EXPECT_TRUE(indicator->enabled());
    MapTargetHandler* map = MapTargetHandler::Find(*engine);
    ASSERT_TRUE(map->hasDestination());
    Vector3 target = map->navigator->targetPoint(), car = Quarry()->transform().position();
    EXPECT_LT(Vector3::Distance({target.x, 0, target.z}, {car.x, 0, car.z}), 1.f);
}

TEST_F(ChaseMissionTest, RouteSpeedsComeFromTheWaypointTypesAndOtherTypesKeepTheirs) {
    ChaseManager* manager = engine->FindObjectOfType<ChaseManager>();
    ASSERT_NE(manager, nullptr);
    VehicleWaypointContainer* route = manager->route.get();
    ASSERT_GE(route->count(), 3);
    auto& points = route->waypoints();
    points[0]->type = VehicleWaypoint::WaypointType::Acceleration;
    points[1]->type = VehicleWaypoint::WaypointType::Deceleration;
    points[2]->type = static_cast<VehicleWaypoint::WaypointType>(7);
    points[2]->targetSpeed = 12;
    manager->accelerationSpeed = 70;
    manager->decelerationSpeed = 25;
    manager->ApplyRouteSpeeds();
    EXPECT_FLOAT_EQ(points[0]->targetSpeed, 70);
    EXPECT_FLOAT_EQ(points[1]->targetSpeed, 25);
    EXPECT_FLOAT_EQ(points[2]->targetSpeed, 12);
}

}  // namespace
}  // namespace gx::test
