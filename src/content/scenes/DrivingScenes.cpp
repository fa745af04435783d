#include "content/scenes/DrivingHud.h"
#include "content/scenes/SceneKit.h"
#include "content/scenes/Scenes.h"
#include "content/ui/UiKit.h"
#include "content/world/CityBuilder.h"
#include "content/world/FreeDrive.h"
#include "content/world/ParkingBuilder.h"
#include "game/flow/PersistentCarrier.h"
#include "game/profile/GX_Keys.h"
#include "game/profile/GX_PlayerCars.h"
#include "game/vehicles/GX_ShowroomCamera.h"
#include "game/widgets/GX_UIMobileDrag.h"
#include "platform/audio/AudioListener.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Platform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/vehicle/VehiclePackage.h"

namespace gx::content {

// The driving scenes are authored as layout data and built by the world builders.
void BuildCityScene(Engine& engine) {
    BuildCity(engine, LoadCityLayout());
    BuildDrivingHud(engine);
}

void BuildParkingScene(Engine& engine) {
    BuildParking(engine, LoadParkingLayout());
    BuildDrivingHud(engine);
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

    auto catalogue = GX_PlayerCars::Instance();
    const SelectablePlayerCars* shown =
        catalogue ? FreeDrive::ChooseCar(*catalogue,
                                         Platform::Current().prefs().GetString(keys::kSelectedVehicle, ""))
                  : nullptr;
    if (shown)
        VehiclePackage::SpawnPlayerVehicle(engine, shown->car.ResourcePath(), {0, 0.3f, 0},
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
    MakeButton(engine, "HomeButton", &canvas->transform(), {{0, 1}, {180, -80}, {260, 90}}, "HOME")
        ->onClick.Subscribe([] {
            if (PersistentCarrier* carrier = PersistentCarrier::Instance)
                carrier->NotifyAndLoadScene(0, false);
        });
}

}  // namespace gx::content
