/*
 * Keeps the one shared state of the vehicle package and offers the operations on cars around it.
 * State() creates that state on first use and ties it to the statics reset; the settings, the
 * player car and the on-screen controls are read and written through it. A car spawned for the
 * player passes from SpawnPlayerVehicle to SetPlayerVehicle, which moves the player's input from
 * the old car to the new one, and then gets its control and engine flags. ChangeWheels and
 * NewAudioSource work on the objects passed in and leave the shared state alone.
 */
#include "platform/vehicle/VehiclePackage.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Shape.h"
#include "platform/engine/Statics.h"
#include "platform/vehicle/MobileVehicleControls.h"
#include "platform/vehicle/PlayerVehicleInput.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/WheelCollider.h"

namespace gx {
namespace {

struct PackageState {
    VehicleSettings settings;
    Ref<VehicleController> player;
    Ref<MobileVehicleControls> mobile;
};

// Session state goes back to its defaults on a statics reset; the clips and the device-dependent
// choices (speed unit, whether on-screen controls exist) are configuration and stay.
void ResetSession(PackageState& s) {
    // The values come from a fresh VehicleSettings, so the defaults are written down only in that
    // struct. A new session setting has to be added to the list below, or it survives the reset.
    VehicleSettings defaults;
    s.settings.behaviorSelectedIndex = defaults.behaviorSelectedIndex;
    s.settings.mobileController = defaults.mobileController;
    s.settings.autoReset = defaults.autoReset;
    s.settings.recordMode = defaults.recordMode;
    s.player.reset();
    s.mobile.reset();
}

PackageState& State() {
    static PackageState state = [] {
        // Registered once, during the first call. The callback enters State() again, so it must
        // not run before this initialiser has returned: re-entering a static's initialisation is
        // undefined.
        Statics::Register([] { ResetSession(State()); });
        return PackageState{};
    }();
    return state;
}

// Removes a finished one-shot sound's object.
class RemoveWhenFinished : public Component {
public:
    // Finished means not playing, so the sound has to be started before this component's first
    // frame. The whole object goes, not just the source.
    void OnFrame() override {
        auto* source = GetComponent<AudioSource>();
        if (!source || !source->isPlaying()) engine().Destroy(&gameObject());
    }
};

}  // namespace

VehicleSettings& VehiclePackage::Settings() { return State().settings; }

VehicleController* VehiclePackage::SpawnPlayerVehicle(Engine& engine, const std::string& prefabPath,
                                                      Vector3 position, Quaternion rotation,
                                                      bool registerAsPlayerVehicle, bool canControl,
                                                      bool engineRunning) {
    GameObject* car = engine.Instantiate(prefabPath, position, rotation);
    if (!car) return nullptr;
    auto* controller = car->GetComponent<VehicleController>();
    if (!controller) {
        Log::Error("SpawnPlayerVehicle: \"", prefabPath, "\" has no VehicleController; the copy is removed");
        engine.Destroy(car);
        return nullptr;
    }
    if (registerAsPlayerVehicle) {
        SetPlayerVehicle(controller, canControl, engineRunning);
    } else {
        SetControl(controller, canControl);
        SetEngine(controller, engineRunning);
    }
    return controller;
}

VehicleController* VehiclePackage::ActivePlayerVehicle() { return State().player.get(); }

void VehiclePackage::SetPlayerVehicle(VehicleController* car) {
    PackageState& s = State();
    VehicleController* previous = s.player.get();
    // Only a player input is taken away: a previous car that has since been given another kind of
    // source keeps it. Passing the current car again leaves its input in place.
    if (previous && previous != car && dynamic_cast<PlayerVehicleInput*>(previous->inputSource()))
        previous->ClearInputSource();
    s.player = car;
    // The car takes ownership of the new input object. A null car skips this, which is how
    // DeRegisterPlayerVehicle leaves no player car.
    if (car && !dynamic_cast<PlayerVehicleInput*>(car->inputSource()))
        car->SetInputSource(std::make_unique<PlayerVehicleInput>());
}

void VehiclePackage::SetPlayerVehicle(VehicleController* car, bool canControl, bool engineRunning) {
    SetPlayerVehicle(car);
    SetControl(car, canControl);
    SetEngine(car, engineRunning);
}

void VehiclePackage::DeRegisterPlayerVehicle() { SetPlayerVehicle(nullptr); }

void VehiclePackage::SetControl(VehicleController* car, bool canControl) {
    if (car) car->canControl = canControl;
}

void VehiclePackage::SetEngine(VehicleController* car, bool engineRunning) {
    if (!car) return;
    if (engineRunning)
        car->StartEngine();
    else
        car->KillEngine();
}

bool VehiclePackage::SetBehaviorPreset(int index) {
    if (index < 0 || index >= VehicleBehavior::kCount) {
        Log::Error("SetBehaviorPreset: no behaviour preset ", index, " (there are ", VehicleBehavior::kCount,
                   ")");
        return false;
    }
    State().settings.behaviorSelectedIndex = index;
    return true;
}

int VehiclePackage::BehaviorPresetIndex() { return State().settings.behaviorSelectedIndex; }

const VehicleBehavior& VehiclePackage::Behavior() {
    // Settings() hands out a writable reference, so the index can be set without the check in
    // SetBehaviorPreset. Clamping keeps the array access in bounds: -1 gives the first preset, and
    // any index past the end gives the last.
    int index = std::clamp(State().settings.behaviorSelectedIndex, 0, VehicleBehavior::kCount - 1);
    return VehicleBehavior::Presets()[index];
}

void VehiclePackage::SetMobileController(MobileControllerMode mode) {
    State().settings.mobileController = mode;
}

void VehiclePackage::SetMobileControllerEnabled(bool enabled) {
    State().settings.mobileControllerEnabled = enabled;
}

MobileVehicleControls* VehiclePackage::ActiveMobileControls() { return State().mobile.get(); }

void VehiclePackage::SetActiveMobileControls(MobileVehicleControls* controls) { State().mobile = controls; }

void VehiclePackage::SetAutoReset(bool enabled) { State().settings.autoReset = enabled; }

bool VehiclePackage::ChangeWheels(VehicleController& car, const std::string& wheelPrefabPath,
                                  bool applyRadius) {
    Engine& engine = car.engine();
    // Walks a copy of the wheel list, so the loop does not depend on the car's own list while
    // objects are created and destroyed.
    for (WheelCollider* wheel : std::vector<WheelCollider*>(car.AllWheelColliders())) {
        GameObject* old = wheel->wheelModel.get();
        // The new model becomes a sibling of the old one, so the local scale copied below means
        // the same thing. A wheel without a model gets one directly under the car, with the pose
        // Instantiate gives it.
        Transform* parent = old ? old->transform().parent() : &car.transform();
        GameObject* model = engine.Instantiate(wheelPrefabPath, parent);
        // Checked before the old model is touched, so this wheel keeps its model when the prefab
        // is missing.
        if (!model) return false;
        if (old) {
            model->transform().SetLocalScale(old->transform().localScale());
            model->transform().SetPositionAndRotation(old->transform().position(),
                                                      old->transform().rotation());
            engine.Destroy(old);
        }
        wheel->wheelModel = model;
        if (!applyRadius) continue;
        // The model's radius is half the diameter of its first cylinder.
        for (Shape* shape : model->GetComponentsInChildren<Shape>(true)) {
            if (shape->kind != Shape::Kind::Cylinder) continue;
            // A shape on the model's root counts as unscaled, because the root's scale may just
            // have been replaced by the old model's. On a child, fabs lets a mirrored shape with a
            // negative scale still give a positive radius.
            float scale = &shape->gameObject() == model ? 1.f : std::fabs(shape->transform().localScale().x);
            // A cylinder 0.4 wide on a child scaled by 1.5 gives 0.5 * 0.4 * 1.5 = 0.3; the floor
            // of 0.05 keeps the radius above zero. A model without a cylinder leaves the radius as
            // it was.
            wheel->radius = std::max(0.05f, 0.5f * shape->size.x * scale);
            break;
        }
    }
    return true;
}

AudioSource* VehiclePackage::NewAudioSource(GameObject& object, const std::string& name, float minDistance,
                                            float maxDistance, float volume, AudioClipPtr clip, bool loop,
                                            bool playNow, bool destroyWhenFinished) {
    Engine& engine = object.engine();
    Transform* group = object.transform().Find("All Audio Sources");
    if (!group) group = &engine.CreateObject("All Audio Sources", &object.transform())->transform();
    GameObject* holder = engine.CreateObject(name, group);
    auto* source = holder->AddComponent<AudioSource>();
    // Leaves playNow as the one switch that starts the sound here; Play comes after the clip,
    // volume and distances are set.
    source->playOnAwake = false;
    source->clip = std::move(clip);
    source->volume = volume;
    source->loop = loop;
    source->minDistance = minDistance;
    source->maxDistance = maxDistance;
    source->spatialBlend = maxDistance > 0 ? 1.f : 0.f;
    if (playNow) source->Play();
    if (destroyWhenFinished) holder->AddComponent<RemoveWhenFinished>();
    return source;
}

}  // namespace gx
