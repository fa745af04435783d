#pragma once

#include <array>
#include <string>

namespace gx {

// A driving behaviour applied to every car of an engine at once, chosen by index
// (VehiclePackage::SetBehaviorPreset).
// It scales each car's own values instead of overwriting them, so upgrades and tuning keep their
// effect under every preset.
struct VehicleBehavior {
    std::string name;
    bool steeringHelper = true;
    bool tractionHelper = true;
    bool abs = true;
    bool esp = true;
    bool tcs = true;
    float steerHelperScale = 1;  // multiplies both steering-helper strengths
    float tractionHelperScale = 1;
    float frontGrip = 1;  // multiplies the tyres' grip
    float rearGrip = 1;
    float handbrakeGrip = 0.5f;  // rear grip left while the handbrake is pulled
    float steerAngleScale = 1;
    float highSpeedSteerScale = 1;  // multiplies the high-speed steering angle
    float counterSteering = 0;      // 0..1: the front wheels turn into a slide by themselves
    float antiRollScale = 1;
    float airControl = 0;      // 0..1: levels the car while all four wheels are off the ground
    float angularDamping = 0;  // extra yaw damping per second (stability at speed)

    // 0 Default, 1 Sport, 2 Drift, 3 Off-road, 4 Arcade, 5 Simulation, 6 Pursuit (the game's city
    // driving, free roam and parkour rooms), 7 Race (race rooms).
    static constexpr int kCount = 8;
    static const std::array<VehicleBehavior, kCount>& Presets();
};

}  // namespace gx
