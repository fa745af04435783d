#pragma once

#include "game/profile/GX_Keys.h"
#include "game/vehicles/GX_VehicleUpgrade.h"
#include "platform/vehicle/VehicleController.h"

namespace gx {

// The engine upgrade: moves the maximum engine torque.
class GX_VehicleUpgrade_Engine : public GX_VehicleUpgrade {
public:
    GX_VehicleUpgrade_Engine() : GX_VehicleUpgrade(750) {}

    int engineLevel() const { return level(); }
    void SetEngineLevel(int level) { SetLevel(level); }
    // Aliases of the base fields: with defEngine 500 and maxEngine 750, level 2 gives 500 + 0.4 *
    // 250 = 600.
    float& defEngine = factoryValue;
    float& maxEngine = ceiling;

protected:
    std::string KeyOf(std::string_view carName) const override { return keys::EngineLevel(carName); }
    float Read(const VehicleController& car) const override { return car.maxEngineTorque; }
    void Write(VehicleController& car, float value) const override { car.maxEngineTorque = value; }
};

}  // namespace gx
