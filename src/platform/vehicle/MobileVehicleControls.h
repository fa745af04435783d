#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/vehicle/IVehicleInputSource.h"

namespace gx {

// The on-screen driving controls in their four modes. The UI widgets write these values; the
// package's mobile mode (VehicleSettings::mobileController) picks which steer the car.
// While enabled it is the package's active set.
class MobileVehicleControls : public Component, public IVehicleInputSource {
public:
    // Pedal and button presses, 0..1, in every mode but the joystick.
    float gas = 0;
    float brake = 0;
    float handbrake = 0;
    bool nitro = false;
    // TouchButtons: the two steering buttons.
    bool steerLeft = false;
    bool steerRight = false;
    // Tilt: the device's roll, degrees; full lock at maxTiltAngle.
    float tiltAngle = 0;
    float maxTiltAngle = 30;
    float tiltDeadZone = 2;
    // SteeringWheel: the drawn wheel's angle, degrees, right positive; full lock at maxWheelAngle.
    float wheelAngle = 0;
    float maxWheelAngle = 270;
    // Joystick: x steers, y up drives and down brakes, each -1..1.
    Vector2 joystick;

    void ReadInput(const VehicleController& car, VehicleInput& input) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace gx
