#pragma once

#include "game/vehicles/GX_UI_PartButton.h"

namespace gx {

// The garage's shop button for an exhaust.
class GX_UI_Exhaust : public GX_UI_PartButton {
public:
    void SelectExhaust() { Select(); }
    void BuyExhaust() { Buy(); }

protected:
    GX_VehicleUpgrade_PartManager* Manager() const override;
};

}  // namespace gx
