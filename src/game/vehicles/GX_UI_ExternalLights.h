#pragma once

#include "game/vehicles/GX_UI_PartButton.h"

namespace gx {

// The garage's shop button for a set of external lights.
class GX_UI_ExternalLights : public GX_UI_PartButton {
public:
    void SelectLights() { Select(); }
    void BuyLights() { Buy(); }

protected:
    GX_VehicleUpgrade_PartManager* Manager() const override;
};

}  // namespace gx
