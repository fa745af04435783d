#pragma once

#include "game/vehicles/GX_UI_PartButton.h"

namespace gx {

// The garage's shop button for a bull bar.
class GX_UI_Bullbar : public GX_UI_PartButton {
public:
    void SelectBullbar() { Select(); }
    void BuyBullbar() { Buy(); }

protected:
    GX_VehicleUpgrade_PartManager* Manager() const override;
};

}  // namespace gx
