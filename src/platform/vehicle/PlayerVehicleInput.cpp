#include "platform/vehicle/PlayerVehicleInput.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Platform.h"
#include "platform/input/Input.h"
#include "platform/vehicle/MobileVehicleControls.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehiclePackage.h"

namespace gx {

void PlayerVehicleInput::ReadInput(const VehicleController& car, VehicleInput& input) {
    if (car.engine().System<VehicleSettings>().mobileControllerEnabled) {
        if (MobileVehicleControls* controls = car.engine().System<VehiclePackage>().ActiveMobileControls()) {
            controls->ReadInput(car, input);
            return;
        }
    }
    Platform* platform = Platform::TryCurrent();
    if (!platform) return;
    const Input& in = platform->input();
    input.throttle = in.GetAction(Action::Throttle);
    input.brake = in.GetAction(Action::Brake);
    input.steer = in.Steering();
    input.handbrake = in.GetAction(Action::Handbrake);
    input.boost = in.GetAction(Action::Nitro) > 0.5f;
}

}  // namespace gx
