#pragma once

#include "game/profile/GX_Keys.h"
#include "game/vehicles/GX_VehicleUpgrade.h"
#include "platform/vehicle/VehicleController.h"

namespace gx {

// The handling upgrade: moves both steering-helper strengths (the angular one is the factory value).
class GX_VehicleUpgrade_Handling : public GX_VehicleUpgrade {
public:
    GX_VehicleUpgrade_Handling() : GX_VehicleUpgrade(0.4f) {}

    int handlingLevel() const { return level(); }
    void SetHandlingLevel(int level) { SetLevel(level); }
    float& defHandling = factoryValue;
    float& maxHandling = ceiling;

protected:
    std::string KeyOf(std::string_view carName) const override { return keys::HandlingLevel(carName); }
    float Read(const VehicleController& car) const override { return car.steerHelperAngularVelStrength; }
    // Both strengths get the same value, so even level 0 replaces the linear one: angular 0.1 and
    // linear 0.2 both become 0.1.
    void Write(VehicleController& car, float value) const override {
        car.steerHelperAngularVelStrength = value;
        car.steerHelperLinearVelStrength = value;
    }
};

}  // namespace gx
