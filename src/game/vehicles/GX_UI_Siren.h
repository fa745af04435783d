#pragma once

#include "game/vehicles/GX_UI_PartButton.h"

namespace gx {

// The garage's shop button for a light bar.
class GX_UI_Siren : public GX_UI_PartButton {
public:
    void SelectSiren() { Select(); }
    void BuySiren() { Buy(); }

protected:
    GX_VehicleUpgrade_PartManager* Manager() const override;
};

}  // namespace gx
