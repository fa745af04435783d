#include "game/vehicles/CarStatistics.h"

#include "game/vehicles/GX_VehicleUpgrade_Brake.h"
#include "game/vehicles/GX_VehicleUpgrade_Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/ui/Slider.h"
#include "platform/vehicle/VehicleController.h"

namespace gx {
namespace {

constexpr float kFullTorque = 1000;       // N·m of engine torque for a full speed bar
constexpr float kFullTraction = 0.6f;     // traction-helper strength for a full handling bar
constexpr float kFullBrakeTorque = 5000;  // N·m for a full brake bar

CarStatistics FromValues(float engineTorque, float traction, float brakeTorque) {
    return {CarStatistics::Bar(engineTorque / kFullTorque), CarStatistics::Bar(traction / kFullTraction),
            CarStatistics::Bar(brakeTorque / kFullBrakeTorque)};
}

// An upgrade that has not seen its car yet has left the factory value on the controller.
float Factory(const GX_VehicleUpgrade* upgrade, float current) {
    return upgrade && upgrade->factoryValue != GX_VehicleUpgrade::kNotCaptured ? upgrade->factoryValue
                                                                               : current;
}

}  // namespace

float CarStatistics::Bar(float ratio) { return 0.1f + 0.9f * Clamp01(ratio); }

CarStatistics CarStatistics::Of(const VehicleController& car) {
    return FromValues(car.maxEngineTorque, car.tractionHelperStrength, car.brakeTorque);
}

CarStatistics CarStatistics::FactoryOf(GameObject& car) {
    const auto* controller = car.GetComponent<VehicleController>();
    if (!controller) return {};
    const auto* engine = car.GetComponentInChildren<GX_VehicleUpgrade_Engine>(true);
    const auto* brake = car.GetComponentInChildren<GX_VehicleUpgrade_Brake>(true);
    return FromValues(Factory(engine, controller->maxEngineTorque), controller->tractionHelperStrength,
                      Factory(brake, controller->brakeTorque));
}

void CarStatistics::ShowOn(Slider* speedBar, Slider* handlingBar, Slider* brakeBar) const {
    if (speedBar) speedBar->SetValueWithoutNotify(speed);
    if (handlingBar) handlingBar->SetValueWithoutNotify(handling);
    if (brakeBar) brakeBar->SetValueWithoutNotify(brake);
}

}  // namespace gx
