#pragma once

#include "platform/vehicle/IVehicleInputSource.h"

namespace gx {

// The player's controls: the on-screen controls when the package has them enabled and a set is in
// the scene, otherwise the keyboard and gamepad through the platform's Input.
class PlayerVehicleInput : public IVehicleInputSource {
public:
    void ReadInput(const VehicleController& car, VehicleInput& input) override;
};

}  // namespace gx
