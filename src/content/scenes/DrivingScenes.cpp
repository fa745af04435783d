#include "content/scenes/ChatUi.h"
#include "content/scenes/DashboardUi.h"
#include "content/scenes/DrivingHud.h"
#include "content/scenes/MinimapUi.h"
#include "content/scenes/MissionHud.h"
#include "content/scenes/SceneKit.h"
#include "content/scenes/Scenes.h"
#include "content/world/CityBuilder.h"
#include "content/world/ParkingBuilder.h"
#include "content/world/ParkourCourses.h"
#include "game/driving/GX_Autopilot.h"
#include "game/driving/GX_CheckOutOfBounds.h"
#include "game/driving/GX_GameplayManager.h"
#include "game/driving/GX_UICanvasManager.h"
#include "game/missions/SPMissionManager.h"
#include "game/widgets/LevelMapSettings.h"
#include "game/widgets/MapTargetHandler.h"
#include "platform/engine/Engine.h"
#include "platform/nav/RoadRouteNavigator.h"
#include "platform/network/NetworkView.h"
#include "platform/physics/BoxCollider.h"
#include "platform/traffic/TrafficSpawner.h"

namespace gx::content {
namespace {

constexpr float kOutOfBoundsDepth = -30;  // a car below this has fallen out of the world

// What every driving scene has around its world: the gameplay manager (a scene network object, for
// the spawn announcements), the single-player mission manager with its HUD, a trigger under the world and the
// HUD.
GX_GameplayManager* AddMatch(Engine& engine, GameObject* spawnPoints, GameObject* traffic,
                             GameObject* raceCourse, bool night) {
    GameObject* o = engine.CreateObject("GameplayManager");
    auto* view = o->AddComponent<NetworkView>();
    view->viewId = kGameplayManagerViewId;
    view->synchronization = NetworkView::Sync::Off;
    auto* manager = o->AddComponent<GX_GameplayManager>();
    if (spawnPoints)
        for (int i = 0; i < spawnPoints->transform().childCount(); ++i)
            manager->spawnPoints.emplace_back(&spawnPoints->transform().GetChild(i).gameObject());
    manager->trafficSystem = traffic;
    manager->raceFinishLineObj = raceCourse;
    if (raceCourse)
        if (Transform* grid = raceCourse->transform().Find("Race Grid"))
            manager->raceGrid = &grid->gameObject();
    manager->isNight = night;

    BuildMissionHud(engine);

    // The missions' navigation target, the route to it, and the autopilot that can drive it.
    GameObject* navigation = engine.CreateObject("Navigation");
    navigation->AddComponent<RoadRouteNavigator>();
    navigation->AddComponent<MapTargetHandler>();
    navigation->AddComponent<GX_Autopilot>();

    GameObject* bounds = engine.CreateObject("Out Of Bounds");
    bounds->transform().SetPosition({0, kOutOfBoundsDepth, 0});
    bounds->AddComponent<BoxCollider>(Vector3{6000, 10, 6000})->SetTrigger(true);
    bounds->AddComponent<GX_CheckOutOfBounds>();

    manager->hud = BuildDrivingHud(engine);
    BuildChatUi(engine);
    BuildDashboardUi(engine);
    return manager;
}

}  // namespace

void BuildCityScene(Engine& engine) {
    CityObjects city = BuildCity(engine, LoadCityLayout());
    GX_GameplayManager* match =
        AddMatch(engine, city.spawnPoints, city.traffic ? &city.traffic->gameObject() : nullptr,
                 city.raceCourse, city.night);
    // The parkour courses stand hidden over the city's edge until a parkour room picks one.
    if (auto courses = LoadParkourCourses())
        for (GameObject* course : BuildParkourCourses(engine, *courses)) match->parkours.emplace_back(course);
    BuildMinimapUi(engine, {city.mapBaseOffset, city.mapRealScale, city.mapSprite});
}

// A car park has neither traffic nor a race course, is lit as day and gets no minimap.
void BuildParkingScene(Engine& engine) {
    ParkingObjects parking = BuildParking(engine, LoadParkingLayout());
    AddMatch(engine, parking.spawnPoints, nullptr, nullptr, false);
}

}  // namespace gx::content
