#pragma once

#include "platform/vehicle/VehicleInput.h"

namespace gx {

class VehicleController;

// Where a car's driver input comes from: keyboard and gamepad, the on-screen controls, the AI
// driver, the network copy or a script. The car asks once per physics step.
class IVehicleInputSource {
public:
    virtual ~IVehicleInputSource() = default;
    virtual void ReadInput(const VehicleController& car, VehicleInput& input) = 0;
};

}  // namespace gx
