#pragma once

#include "content/scenes/DrivingHud.h"
#include "content/scenes/MissionHud.h"
#include "game/driving/GX_GameplayManager.h"
#include "game/widgets/MapTargetHandler.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/nav/RoadRouteNavigator.h"
#include "platform/network/NetworkView.h"
#include "platform/physics/BoxCollider.h"

namespace gx::test {

// The driving scene a mission test plays in: a flat square of ground, a camera, the gameplay
// manager with one spawn point, the mission HUD, the navigation and the driving HUD.
inline GX_GameplayManager* BuildMissionTestScene(Engine& engine, float groundSize, Vector3 spawn) {
    GameObject* ground = engine.CreateObject("Ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>(Vector3{groundSize, 1, groundSize});
    GameObject* camera = engine.CreateObject("Main Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<Camera>();
    GameObject* o = engine.CreateObject("GameplayManager");
    o->AddComponent<NetworkView>()->viewId = content::kGameplayManagerViewId;
    auto* manager = o->AddComponent<GX_GameplayManager>();
    GameObject* point = engine.CreateObject("SpawnPoint");
    point->transform().SetPositionAndRotation(spawn, Quaternion::Euler(0, 0, 0));
    manager->spawnPoints.emplace_back(point);
    content::BuildMissionHud(engine);
    GameObject* navigation = engine.CreateObject("Navigation");
    navigation->AddComponent<RoadRouteNavigator>();
    navigation->AddComponent<MapTargetHandler>();
    manager->hud = content::BuildDrivingHud(engine);
    return manager;
}

}  // namespace gx::test
