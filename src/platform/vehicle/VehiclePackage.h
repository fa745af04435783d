#pragma once

#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Math.h"
#include "platform/vehicle/VehicleBehavior.h"
#include "platform/vehicle/VehicleSettings.h"

namespace gx {

class AudioSource;
class Engine;
class GameObject;
class MobileVehicleControls;
class VehicleController;

// The vehicle package's services: the package settings, spawning cars from templates, the active
// player vehicle, behaviour presets, the on-screen control mode, automatic reset and wheel swaps.
// Its state resets with Statics::ResetAll().
class VehiclePackage {
public:
    static VehicleSettings& Settings();

    // Builds the car template (a registered prefab, e.g. "Player Cars/Sedan") at a pose. With
    // registerAsPlayerVehicle the new car becomes the active player vehicle with the two flags;
    // otherwise it only gets them. Null, with a log line, when the template is missing or has no
    // VehicleController.
    static VehicleController* SpawnPlayerVehicle(Engine& engine, const std::string& prefabPath,
                                                 Vector3 position, Quaternion rotation,
                                                 bool registerAsPlayerVehicle, bool canControl,
                                                 bool engineRunning);

    // The car the player drives (null when none, or when it was destroyed).
    static VehicleController* ActivePlayerVehicle();
    // Makes `car` the player's car: it reads the player's controls (keyboard, gamepad or the
    // on-screen controls), and the previous player car stops reading them.
    static void SetPlayerVehicle(VehicleController* car);
    static void SetPlayerVehicle(VehicleController* car, bool canControl, bool engineRunning);
    static void DeRegisterPlayerVehicle();
    static void SetControl(VehicleController* car, bool canControl);
    static void SetEngine(VehicleController* car, bool engineRunning);

    // Applies preset `index` (0..7, see VehicleBehavior) to every car; false for another index,
    // which changes nothing.
    static bool SetBehaviorPreset(int index);
    static int BehaviorPresetIndex();
    static const VehicleBehavior& Behavior();

    static void SetMobileController(MobileControllerMode mode);
    static void SetMobileControllerEnabled(bool enabled);
    // The on-screen controls that are enabled in the scene (registered by the component itself).
    static MobileVehicleControls* ActiveMobileControls();
    static void SetActiveMobileControls(MobileVehicleControls* controls);

    static void SetAutoReset(bool enabled);

    // Replaces the drawn model of every wheel of `car` with a copy of the wheel prefab; with
    // applyRadius the wheels take the new model's radius. False when the prefab is missing.
    static bool ChangeWheels(VehicleController& car, const std::string& wheelPrefabPath, bool applyRadius);

    // A positioned sound on `object`, as a child of its "All Audio Sources" object (made when
    // missing). maxDistance 0 gives a flat, non-positional sound. With destroyWhenFinished the
    // source's object goes away once the clip has played.
    static AudioSource* NewAudioSource(GameObject& object, const std::string& name, float minDistance,
                                       float maxDistance, float volume, AudioClipPtr clip, bool loop,
                                       bool playNow, bool destroyWhenFinished);
};

}  // namespace gx
