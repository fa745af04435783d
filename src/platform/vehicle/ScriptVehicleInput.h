#pragma once

#include "platform/vehicle/IVehicleInputSource.h"

namespace gx {

// Input set directly by code: tests, cut-scenes, scripted sessions.
class ScriptVehicleInput : public IVehicleInputSource {
public:
    ScriptVehicleInput() = default;
    explicit ScriptVehicleInput(VehicleInput initial) : values(initial) {}
    void ReadInput(const VehicleController&, VehicleInput& input) override { input = values; }

    VehicleInput values;
};

}  // namespace gx
