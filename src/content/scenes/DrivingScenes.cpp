#include "content/scenes/ChatUi.h"
#include "content/scenes/DashboardUi.h"
#include "content/scenes/DrivingHud.h"
#include "content/scenes/MinimapUi.h"
#include "content/scenes/MissionHud.h"
#include "content/scenes/SceneKit.h"
#include "content/scenes/Scenes.h"
#include "content/ui/UiKit.h"
#include "content/world/CityBuilder.h"
#include "content/world/ParkingBuilder.h"
#include "content/world/ParkourCourses.h"
#include "game/driving/GX_Autopilot.h"
#include "game/driving/GX_CheckOutOfBounds.h"
#include "game/driving/GX_GameplayManager.h"
#include "game/driving/GX_UICanvasManager.h"
#include "game/flow/SceneIndex.h"
#include "game/flow/SceneLink.h"
#include "game/missions/SPMissionManager.h"
#include "game/profile/GX_Keys.h"
#include "game/profile/GX_PlayerCars.h"
#include "game/vehicles/GX_ShowroomCamera.h"
#include "game/widgets/GX_UIMobileDrag.h"
#include "game/widgets/LevelMapSettings.h"
#include "game/widgets/MapTargetHandler.h"
#include "game/widgets/PNOffSwitch.h"
#include "platform/audio/AudioListener.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Platform.h"
#include "platform/nav/RoadRouteNavigator.h"
#include "platform/network/NetworkView.h"
#include "platform/physics/BoxCollider.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/traffic/TrafficSpawner.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/vehicle/VehiclePackage.h"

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

void BuildParkingScene(Engine& engine) {
    ParkingObjects parking = BuildParking(engine, LoadParkingLayout());
    AddMatch(engine, parking.spawnPoints, nullptr, nullptr, false);
}

// Until the dealer and garage of their own issue, the showroom shows the player's selected car.
void BuildDealerScene(Engine& engine) {
    GameObject* camera = AddMainCamera(engine, {0, 2, -7}, {0, 0.8f, 0}, 100);
    camera->AddComponent<AudioListener>();
    AddSun(engine, {45, 150, 0});
    GameObject* floor = AddBox(engine, "Showroom Floor", {0, -0.05f, 0}, {30, 0.1f, 30},
                               MakeMaterial("Floor", {0.85f, 0.85f, 0.88f, 1}));
    floor->AddComponent<BoxCollider>(Vector3{30, 0.1f, 30});
    AddBox(engine, "Turntable", {0, 0.01f, 0}, {7, 0.02f, 7},
           MakeMaterial("Turntable", {0.2f, 0.22f, 0.3f, 1}));
    GameObject* spot = engine.CreateObject("Car Spot");
    engine.CreateObject("PNOffSwitch")->AddComponent<PNOffSwitch>();

    auto catalogue = GX_PlayerCars::Instance();
    const SelectablePlayerCars* shown =
        catalogue ? catalogue->FindSelected(Platform::Current().prefs().GetString(keys::kSelectedVehicle, ""))
                  : nullptr;
    if (shown)
        engine.System<VehiclePackage>().SpawnPlayerVehicle(shown->car.ResourcePath(), {0, 0.3f, 0},
                                                           Quaternion::Euler(0, 30, 0), false, false, false);
    auto* orbit = camera->AddComponent<GX_ShowroomCamera>();
    orbit->target = &spot->transform();
    orbit->distance = 7;
    orbit->orbitY = 15;

    GameObject* canvas = MakeCanvas(engine, "Canvas", 0);
    GameObject* drag = engine.CreateObject("DragSurface", &canvas->transform());
    auto* dragRect = drag->AddComponent<RectTransform>();
    dragRect->anchorMin = {0, 0};
    dragRect->anchorMax = {1, 1};
    dragRect->sizeDelta = {0, 0};
    drag->AddComponent<GX_UIMobileDrag>();
    MakeLabel(engine, "Title", &canvas->transform(), {{0.5f, 1}, {0, -80}, {1200, 100}},
              shown ? "SHOWROOM - " + shown->car.name : "SHOWROOM", 56);
    Button* home =
        MakeButton(engine, "HomeButton", &canvas->transform(), {{0, 1}, {180, -80}, {260, 90}}, "HOME");
    auto* link = home->gameObject().AddComponent<SceneLink>();
    link->sceneIndex = scenes::kStart;
    home->onClick.Subscribe(link, &SceneLink::Open);
}

}  // namespace gx::content
