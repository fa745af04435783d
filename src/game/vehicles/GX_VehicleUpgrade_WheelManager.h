#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

namespace gx {

class VehicleController;

// The car's wheel set: fits the wheel model of the chosen entry of GX_SelectableWheels to all four
// wheels, and remembers the stock wheel size that the rim-size tuning starts from.
class GX_VehicleUpgrade_WheelManager : public Component {
public:
    static constexpr int kStockWheels = -1;  // the saved choice when none was made

    Ref<VehicleController> carController;

    // Finds the car, stores its stock wheel size the first time this car name is prepared, and one
    // physics step later fits the saved wheel set, except in the dealer, which shows stock cars.
    // Called by the modification applier each time the car is prepared.
    void Initialize();

    // Stores `wheelIndex` as the car's chosen set and fits it at once. -1 is stored as "stock" and
    // leaves the wheels that are fitted now.
    void UpdateWheel(int wheelIndex);

    // The car's name (its root object's name), which its keys start with.
    std::string CarName() const;

private:
    Routine FitSavedWheelsAfterAStep();
    // False, with a log line, when the number or its model is missing: the fitted wheels stay.
    bool Fit(int wheelIndex);

    RoutineHandle pendingFit_ = 0;
};

}  // namespace gx
