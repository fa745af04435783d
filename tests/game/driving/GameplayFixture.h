#pragma once

// A small driving scene with the gameplay manager, its HUD and the mission manager, for the tests of
// the driving scenes' components.

#include <string>

#include "content/scenes/DrivingHud.h"
#include "content/vehicles/CarTemplates.h"
#include "game/driving/GX_GameplayManager.h"
#include "game/missions/MissionData.h"
#include "game/missions/SPMissionManager.h"
#include "game/widgets/GX_UIInformer.h"
#include "platform/engine/Camera.h"
#include "platform/input/Input.h"
#include "platform/network/NetworkView.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Text.h"
#include "support/EngineFixture.h"

namespace gx::test {

// A small driving scene laid out as the City is: ground, two spawn points, a camera, the inactive
// traffic system, the gameplay manager with its HUD and the mission manager.
inline void BuildDriveScene(Engine& engine) {
    GameObject* ground = engine.CreateObject("Ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>(Vector3{400, 1, 400});
    GameObject* camera = engine.CreateObject("Main Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<Camera>();
    GameObject* traffic = engine.CreateObject("Traffic System");
    traffic->SetActive(false);
    GameObject* o = engine.CreateObject("GameplayManager");
    o->AddComponent<NetworkView>()->viewId = content::kGameplayManagerViewId;
    auto* manager = o->AddComponent<GX_GameplayManager>();
    for (float x : {30.f, 40.f}) {
        GameObject* point = engine.CreateObject("SpawnPoint");
        point->transform().SetPositionAndRotation({x, 0.25f, -12}, Quaternion::Euler(0, 90, 0));
        manager->spawnPoints.emplace_back(point);
    }
    manager->trafficSystem = traffic;
    engine.CreateObject("SPMissionManager")->AddComponent<SPMissionManager>();
    manager->hud = content::BuildDrivingHud(engine);
}

class GameplayTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        content::RegisterCarTemplates();
        engine->RegisterScene(0, "Start", [](Engine& e) {
            e.CreateObject("Menu");
            GameObject* toast = e.CreateObject("Toast");
            auto* informer = toast->AddComponent<GX_UIInformer>();
            informer->infoText = toast->AddComponent<Text>();
            e.DontDestroyOnLoad(toast);
        });
        engine->RegisterScene(2, "City", BuildDriveScene);
        engine->LoadScene("Start");
        Frame();
    }
    void TearDown() override {
        SetMode(MissionData::GameMode::Free);  // the catalogue asset is shared by the whole run
        EngineFixture::TearDown();
    }
    static void SetMode(MissionData::GameMode mode) {
        if (auto missions = MissionData::Instance()) missions->selectedGameMode = static_cast<int>(mode);
    }
    GX_GameplayManager* StartCity() {
        EXPECT_TRUE(engine->LoadScene("City"));
        Frame();
        return GX_GameplayManager::Instance();
    }
    VehicleController* Car() { return GX_GameplayManager::Instance()->currentPlayerCar.get(); }
    void PressKey(Key key) {
        platform->input().BeginFrame();
        platform->input().SetKey(key, true);
        Frame();
        platform->input().BeginFrame();
        platform->input().SetKey(key, false);
        Frame();
    }
    // A car as another client's copy arrives: its view id is set before it starts.
    GameObject* NetworkCar(int viewId) {
        Engine::ConstructionScope scope(*engine);
        GameObject* car = engine->CreateObject("Car " + std::to_string(viewId));
        car->AddComponent<NetworkView>()->viewId = viewId;
        car->AddComponent<GX_PlayerManager>();
        return car;
    }
    std::string Toast() {
        GX_UIInformer* informer = GX_UIInformer::Instance.get();
        return informer && informer->infoText ? informer->infoText->text : std::string();
    }
};

}  // namespace gx::test
