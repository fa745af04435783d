#pragma once

#include "game/profile/GX_Keys.h"
#include "game/vehicles/GX_VehicleUpgrade.h"
#include "platform/vehicle/VehicleController.h"

namespace gx {

// The brake upgrade: moves the brake torque.
class GX_VehicleUpgrade_Brake : public GX_VehicleUpgrade {
public:
    GX_VehicleUpgrade_Brake() : GX_VehicleUpgrade(4000) {}

    int brakeLevel() const { return level(); }
    void SetBrakeLevel(int level) { SetLevel(level); }
    // These are aliases of the base fields, not copies: setting maxBrake changes the ceiling
    // ValueAt uses.
    float& defBrake = factoryValue;
    float& maxBrake = ceiling;

protected:
    std::string KeyOf(std::string_view carName) const override { return keys::BrakeLevel(carName); }
    float Read(const VehicleController& car) const override { return car.brakeTorque; }
    void Write(VehicleController& car, float value) const override { car.brakeTorque = value; }
};

}  // namespace gx
