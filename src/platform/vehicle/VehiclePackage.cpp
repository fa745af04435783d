#include "platform/vehicle/VehiclePackage.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Shape.h"
#include "platform/vehicle/MobileVehicleControls.h"
#include "platform/vehicle/PlayerVehicleInput.h"
#include "platform/vehicle/VehicleAudio.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/WheelCollider.h"

namespace gx {

VehiclePackage::VehiclePackage(Engine& engine) : engine_(engine) {}

VehicleSettings& VehiclePackage::Settings() { return engine_.System<VehicleSettings>(); }

VehicleController* VehiclePackage::SpawnPlayerVehicle(const std::string& prefabPath, Vector3 position,
                                                      Quaternion rotation, bool registerAsPlayerVehicle,
                                                      bool canControl, bool engineRunning) {
    GameObject* car = engine_.Instantiate(prefabPath, position, rotation);
    if (!car) return nullptr;
    auto* controller = car->GetComponent<VehicleController>();
    if (!controller) {
        Log::Error("SpawnPlayerVehicle: \"", prefabPath, "\" has no VehicleController; the copy is removed");
        engine_.Destroy(car);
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

VehicleController* VehiclePackage::ActivePlayerVehicle() const { return player_.get(); }

void VehiclePackage::SetPlayerVehicle(VehicleController* car) {
    VehicleController* previous = player_.get();
    if (previous && previous != car && dynamic_cast<PlayerVehicleInput*>(previous->inputSource()))
        previous->ClearInputSource();
    player_ = car;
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
    Settings().behaviorSelectedIndex = index;
    return true;
}

int VehiclePackage::BehaviorPresetIndex() { return Settings().behaviorSelectedIndex; }

const VehicleBehavior& VehiclePackage::Behavior() { return Settings().Behavior(); }

void VehiclePackage::SetMobileController(MobileControllerMode mode) { Settings().mobileController = mode; }

void VehiclePackage::SetMobileControllerEnabled(bool enabled) {
    Settings().mobileControllerEnabled = enabled;
}

MobileVehicleControls* VehiclePackage::ActiveMobileControls() const { return mobile_.get(); }

void VehiclePackage::SetActiveMobileControls(MobileVehicleControls* controls) { mobile_ = controls; }

void VehiclePackage::SetAutoReset(bool enabled) { Settings().autoReset = enabled; }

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
    return NewVehicleAudioSource(object, name, minDistance, maxDistance, volume, std::move(clip), loop,
                                 playNow, destroyWhenFinished);
}

}  // namespace gx
