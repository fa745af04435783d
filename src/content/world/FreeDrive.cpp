#include "content/world/FreeDrive.h"

#include "content/vehicles/DriveRecorder.h"
#include "game/flow/PersistentCarrier.h"
#include "game/missions/MissionData.h"
#include "game/profile/GX_Keys.h"
#include "game/profile/GX_PlayerCars.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/camera/ChaseCamera.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Platform.h"
#include "platform/input/Input.h"
#include "platform/net/RoomClient.h"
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
    if (VehicleController* car = SpawnCar()) {
        car_ = car;
        FollowWithCamera(car->gameObject());
    }
    SwitchTrafficOn();
}

bool FreeDrive::ShouldRun() {
    if (engine().Find(kGameplayManager)) return false;
    auto missions = MissionData::Instance();
    // Without the catalogue asset nothing was chosen: a fresh start, which is free drive.
    if (missions && missions->mode() != MissionData::GameMode::Free) return false;
    return !engine().platform().room().InRoom();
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
    VehicleController* car =
        VehiclePackage::SpawnPlayerVehicle(engine(), entry->car.ResourcePath(), spawn->transform().position(),
                                           spawn->transform().rotation(), true, true, true);
    if (car) car->gameObject().AddComponent<DriveRecorder>();
    return car;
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
    const Input& input = engine().platform().input();
    if (input.GetActionDown(Action::Pause)) {
        BackToMenu();
        return;
    }
    VehicleController* car = car_.get();
    if (!car) return;
    ReadCarKeys(*car);
    PlayCarSounds(*car);
}

// The keyboard's horn and siren, for the player's car while it may be driven.
void FreeDrive::ReadCarKeys(VehicleController& car) {
    if (VehiclePackage::ActivePlayerVehicle() != &car || !car.canControl) return;
    const Input& input = engine().platform().input();
    bool horn = input.GetAction(Action::Horn) > 0.5f;
    if (horn != hornHeld_) car.hornOn = horn;  // only on a change, so that others may set the flag too
    hornHeld_ = horn;
    if (input.GetActionDown(Action::Siren)) {
        car.sirenSoundOn = !car.sirenSoundOn;
        car.sirenLightOn = car.sirenSoundOn;
    }
}

void FreeDrive::PlayCarSounds(VehicleController& car) {
    if (!horn_) horn_ = CarSource(car, "Horn Sound AudioSource", false);
    if (!siren_) siren_ = CarSource(car, "Siren Sound AudioSource", true);
    for (auto [source, on] :
         {std::pair{horn_.get(), car.hornOn}, std::pair{siren_.get(), car.sirenSoundOn}}) {
        if (!source) continue;
        if (on && !source->isPlaying()) source->Play();
        if (!on && source->isPlaying()) source->Stop();
    }
}

// The car's own loop when its template has one, else a new one like it.
AudioSource* FreeDrive::CarSource(VehicleController& car, const char* name, bool siren) {
    if (Transform* t = car.transform().Find(std::string("All Audio Sources/") + name))
        if (auto* source = t->gameObject().GetComponent<AudioSource>()) return source;
    const VehicleSettings& settings = VehiclePackage::Settings();
    AudioSource* source =
        VehiclePackage::NewAudioSource(car.gameObject(), name, 20, 60, 0.72f,
                                       siren ? settings.sirenClip : settings.hornClip, true, false, false);
    source->spread = 116;
    return source;
}

void FreeDrive::BackToMenu() {
    leaving_ = true;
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
