#pragma once

#include "game/vehicles/GX_UI_PartButton.h"

namespace gx {

// The garage's shop button for a spoiler.
class GX_UI_Spoiler : public GX_UI_PartButton {
public:
    void SelectSpoiler() { Select(); }
    void BuySpoiler() { Buy(); }

protected:
    GX_VehicleUpgrade_PartManager* Manager() const override;
};

}  // namespace gx
