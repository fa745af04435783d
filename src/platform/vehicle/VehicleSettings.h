#pragma once

#include <algorithm>
#include <functional>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/engine/EngineSystem.h"
#include "platform/vehicle/VehicleBehavior.h"

namespace gx {

class Engine;
class VehicleController;
struct Collision;

// The on-screen steering modes; the numbers are what "ControllerType" stores.
enum class MobileControllerMode { TouchButtons = 0, Tilt = 1, SteeringWheel = 2, Joystick = 3 };

// The vehicle package's settings, shared by every car of one engine
// (engine.System<VehicleSettings>()).
struct VehicleSettings : EngineSystem {
    explicit VehicleSettings(Engine&) {}

    int behaviorSelectedIndex = 0;
    bool mobileControllerEnabled = false;  // the on-screen controls drive the player's car
    MobileControllerMode mobileController = MobileControllerMode::TouchButtons;
    bool useMPH = false;     // speed unit of the dashboard
    bool autoReset = false;  // overturned cars are put back on their wheels
    // 0 neither, 1 playing back, 2 recording. This package has no recorder, so it stays 0.
    int recordMode = 0;

    float maxCrashSoundVolume = 1;
    float crashSoundMinImpact = 2.f;    // m/s of closing speed below which a hit makes no sound
    float crashSoundFullImpact = 15.f;  // m/s at which a hit plays at the maximum volume
    float crashSoundInterval = 0.25f;   // seconds between two crash sounds of one car
    float espBreakImpact = 25.f;        // m/s: a harder hit breaks the stability control
    std::vector<AudioClipPtr> crashClips;
    AudioClipPtr hornClip;
    AudioClipPtr sirenClip;

    // Builds a car's mission collision handler for a mode (the game's MissionData.GameMode numbers);
    // installed by the game (VehicleController::SetMissionInteraction).
    using MissionInteraction = std::function<void(const Collision&)>;
    std::function<MissionInteraction(VehicleController&, int mode)> missionInteractionFactory;

    // The behaviour preset every car drives with.
    const VehicleBehavior& Behavior() const {
        return VehicleBehavior::Presets()[std::clamp(behaviorSelectedIndex, 0, VehicleBehavior::kCount - 1)];
    }
};

}  // namespace gx
