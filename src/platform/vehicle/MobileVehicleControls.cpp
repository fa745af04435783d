#include "platform/vehicle/MobileVehicleControls.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/vehicle/VehiclePackage.h"

namespace gx {

void MobileVehicleControls::OnEnable() { engine().System<VehiclePackage>().SetActiveMobileControls(this); }

void MobileVehicleControls::OnDisable() {
    if (engine().System<VehiclePackage>().ActiveMobileControls() == this)
        engine().System<VehiclePackage>().SetActiveMobileControls(nullptr);
}

void MobileVehicleControls::ReadInput(const VehicleController&, VehicleInput& input) {
    input.throttle = gas;
    input.brake = brake;
    input.handbrake = handbrake;
    input.boost = nitro;
    switch (engine().System<VehicleSettings>().mobileController) {
        case MobileControllerMode::TouchButtons:
            input.steer = (steerRight ? 1.f : 0.f) - (steerLeft ? 1.f : 0.f);
            break;
        case MobileControllerMode::Tilt: {
            float a = std::fabs(tiltAngle) < tiltDeadZone ? 0.f : tiltAngle;
            input.steer = maxTiltAngle > 0 ? Clamp(a / maxTiltAngle, -1.f, 1.f) : 0.f;
            break;
        }
        case MobileControllerMode::SteeringWheel:
            input.steer = maxWheelAngle > 0 ? Clamp(wheelAngle / maxWheelAngle, -1.f, 1.f) : 0.f;
            break;
        case MobileControllerMode::Joystick:
            input.steer = Clamp(joystick.x, -1.f, 1.f);
            input.throttle = Clamp(joystick.y, 0.f, 1.f);
            input.brake = Clamp(-joystick.y, 0.f, 1.f);
            break;
    }
    input.Sanitize();
}

}  // namespace gx
