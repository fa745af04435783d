#include "content/world/FreeDrive.h"

#include "content/vehicles/DriveRecorder.h"
#include "game/driving/net/WireContract.h"
#include "game/flow/PersistentCarrier.h"
#include "game/missions/MissionData.h"
#include "game/profile/GX_Keys.h"
#include "game/profile/GX_PlayerCars.h"
#include "game/widgets/HornAndSiren.h"
#include "platform/audio/AudioListener.h"
#include "platform/camera/ChaseCamera.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Platform.h"
#include "platform/input/Input.h"
#include "platform/net/RoomClient.h"
#include "platform/network/NetworkSystem.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehiclePackage.h"

namespace gx::content {

const SelectablePlayerCars* FreeDrive::ChooseCar(const GX_PlayerCars& catalogue,
                                                 const std::string& selectedVehicle) {
    for (const SelectablePlayerCars& entry : catalogue.playerCars)
        if (selectedVehicle.find(entry.car.name) != std::string::npos) return &entry;
    return catalogue.playerCars.empty() ? nullptr : &catalogue.playerCars.front();
}

void FreeDrive::OnFirstFrame() {
    running_ = ShouldRun();
    if (!running_) return;
    const Input& input = engine().platform().input();
    pauseHeld_ = input.GetAction(Action::Pause) > 0.5f;  // a key held on arrival is not a press
    sirenHeld_ = input.GetAction(Action::Siren) > 0.5f;
    VehiclePackage::SetBehaviorPreset(kPursuitPreset);
    if (VehicleController* car = SpawnCar()) {
        car_ = car;
        FollowWithCamera(car->gameObject());
    }
    // Traffic is each client's own until it is shared between players: online it stays off.
    if (!engine().platform().room().InRoom()) SwitchTrafficOn();
}

bool FreeDrive::ShouldRun() {
    if (engine().Find(kGameplayManager)) return false;
    auto missions = MissionData::Instance();
    // Without the catalogue asset nothing was chosen: a fresh start, which is free drive.
    if (missions && missions->mode() != MissionData::GameMode::Free) return false;
    return true;
}

VehicleController* FreeDrive::SpawnCar() {
    auto catalogue = GX_PlayerCars::Instance();
    const SelectablePlayerCars* entry =
        catalogue ? ChooseCar(*catalogue, engine().platform().prefs().GetString(keys::kSelectedVehicle, ""))
                  : nullptr;
    if (!entry) {
        Log::Error("free drive: the vehicle catalogue has no car to drive");
        return nullptr;
    }
    GameObject* spawn = engine().Find(kSpawnPoint);
    if (!spawn) {
        Log::Error("free drive: the scene has no \"", kSpawnPoint, "\"; no car is spawned");
        return nullptr;
    }
    VehicleController* car = nullptr;
    RoomClient& room = engine().platform().room();
    if (room.InRoom()) {
        // Online: a network object from "Player Cars/" + the car's name, at this player's spawn point.
        Transform* point = SpawnPointFor(room, spawn->transform());
        GameObject* o = engine().System<NetworkSystem>().Instantiate(entry->car.ResourcePath(),
                                                                     point->position(), point->rotation());
        car = o ? o->GetComponent<VehicleController>() : nullptr;
        if (car) VehiclePackage::SetPlayerVehicle(car, true, true);
    } else {
        car = VehiclePackage::SpawnPlayerVehicle(engine(), entry->car.ResourcePath(),
                                                 spawn->transform().position(), spawn->transform().rotation(),
                                                 true, true, true);
    }
    if (car) car->gameObject().AddComponent<DriveRecorder>();
    return car;
}

// The point the lobby assigned to this player ("SpawnPoint"), or the first one when none was.
Transform* FreeDrive::SpawnPointFor(const RoomClient& room, Transform& first) {
    int index = 0;
    auto it = room.LocalPlayerProperties().find(wire::kSpawnPoint);
    if (it != room.LocalPlayerProperties().end() && std::holds_alternative<int32_t>(it->second))
        index = std::get<int32_t>(it->second);
    Transform* points = first.parent();
    if (!points || index < 0 || index >= points->childCount()) return &first;
    return &points->GetChild(index);
}

void FreeDrive::FollowWithCamera(GameObject& car) {
    Camera* camera = Camera::main(engine());
    if (!camera) {
        Log::Warning("free drive: no main camera to follow the car with");
        return;
    }
    GameObject& view = camera->gameObject();
    auto* chase = view.GetComponent<ChaseCamera>();
    if (!chase) chase = view.AddComponent<ChaseCamera>();
    chase->SetTarget(&car);
    chase->Snap();
    // The car's horn and siren are positioned sounds: something must hear them from the car's side.
    if (!engine().FindObjectOfType<AudioListener>()) view.AddComponent<AudioListener>();
}

void FreeDrive::SwitchTrafficOn() {
    engine().ForEachObject(true, [](GameObject& o) {
        if (o.transform().parent() || o.name() != kTrafficSystem) return true;
        o.SetActive(true);
        return false;
    });
}

void FreeDrive::OnFrame() {
    if (!running_ || leaving_) return;
    if (Pressed(Action::Pause, pauseHeld_)) {
        BackToMenu();
        return;
    }
    VehicleController* car = car_.get();
    if (!car) return;
    ReadCarKeys(*car);
}

// The HUD's horn and siren buttons take the H and E keys; in a scene without them the keys work the
// car's flags directly, as those buttons would.
void FreeDrive::ReadCarKeys(VehicleController& car) {
    if (VehiclePackage::ActivePlayerVehicle() != &car || !car.canControl) return;
    const Input& input = engine().platform().input();
    if (!engine().FindObjectOfType<HornButton>()) {
        bool horn = input.GetAction(Action::Horn) > 0.5f;
        if (horn != hornHeld_) car.hornOn = horn;
        hornHeld_ = horn;
    }
    if (Pressed(Action::Siren, sirenHeld_) && !engine().FindObjectOfType<SirenSoundButton>())
        car.sirenSoundOn = !car.sirenSoundOn;
}

// Told from this component's own last look at the key, so a press counts once whoever takes the
// input edge, and when.
bool FreeDrive::Pressed(Action action, bool& held) {
    bool now = engine().platform().input().GetAction(action) > 0.5f;
    bool pressed = now && !held;
    held = now;
    return pressed;
}

void FreeDrive::BackToMenu() {
    leaving_ = true;
    // Online, going back to the menu leaves the room: the others see this car go with the player.
    RoomClient& room = engine().platform().room();
    if (room.InRoom()) room.LeaveRoom();
    if (PersistentCarrier* carrier = PersistentCarrier::Instance) {
        carrier->NotifyAndLoadScene(0, false);
        return;
    }
    // Started straight into this scene: there is no loader to go through.
    engine().LoadSceneAsync(0);
}

GameObject* AddFreeDrive(Engine& engine) {
    GameObject* o = engine.CreateObject("Free Drive");
    o->AddComponent<FreeDrive>();
    return o;
}

}  // namespace gx::content
