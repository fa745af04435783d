#pragma once

#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/engine/EngineSystem.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/vehicle/VehicleBehavior.h"
#include "platform/vehicle/VehicleSettings.h"

namespace gx {

class AudioSource;
class Engine;
class GameObject;
class MobileVehicleControls;
class VehicleController;

// The vehicle package's services for one engine (engine.System<VehiclePackage>()): the package
// settings, spawning cars from templates, the active player vehicle, behaviour presets, the on-screen
// control mode, automatic reset and wheel swaps.
class VehiclePackage : public EngineSystem {
public:
    explicit VehiclePackage(Engine& engine);

    VehicleSettings& Settings();

    // Builds the car template (a registered prefab, e.g. "Player Cars/Sedan") at a pose. With
    // registerAsPlayerVehicle the new car becomes the active player vehicle with the two flags;
    // otherwise it only gets them. Null, with a log line, when the template is missing or has no
    // VehicleController.
    VehicleController* SpawnPlayerVehicle(const std::string& prefabPath, Vector3 position,
                                          Quaternion rotation, bool registerAsPlayerVehicle, bool canControl,
                                          bool engineRunning);

    // The car the player drives (null when none, or when it was destroyed).
    VehicleController* ActivePlayerVehicle() const;
    // Makes `car` the player's car: it reads the player's controls (keyboard, gamepad or the
    // on-screen controls), and the previous player car stops reading them.
    void SetPlayerVehicle(VehicleController* car);
    void SetPlayerVehicle(VehicleController* car, bool canControl, bool engineRunning);
    void DeRegisterPlayerVehicle();
    static void SetControl(VehicleController* car, bool canControl);
    static void SetEngine(VehicleController* car, bool engineRunning);

    // Applies preset `index` (0..7, see VehicleBehavior) to every car; false for another index,
    // which changes nothing.
    bool SetBehaviorPreset(int index);
    int BehaviorPresetIndex();
    const VehicleBehavior& Behavior();

    void SetMobileController(MobileControllerMode mode);
    void SetMobileControllerEnabled(bool enabled);
    // The on-screen controls that are enabled in the scene (registered by the component itself).
    MobileVehicleControls* ActiveMobileControls() const;
    void SetActiveMobileControls(MobileVehicleControls* controls);

    void SetAutoReset(bool enabled);

    // Replaces the drawn model of every wheel of `car` with a copy of the wheel prefab; with
    // applyRadius the wheels take the new model's radius. False when the prefab is missing.
    static bool ChangeWheels(VehicleController& car, const std::string& wheelPrefabPath, bool applyRadius);

    // A positioned sound on `object` (see NewVehicleAudioSource).
    static AudioSource* NewAudioSource(GameObject& object, const std::string& name, float minDistance,
                                       float maxDistance, float volume, AudioClipPtr clip, bool loop,
                                       bool playNow, bool destroyWhenFinished);

private:
    Engine& engine_;
    Ref<VehicleController> player_;
    Ref<MobileVehicleControls> mobile_;
};

}  // namespace gx
