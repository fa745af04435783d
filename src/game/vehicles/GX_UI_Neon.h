#pragma once

#include "game/vehicles/GX_UI_PartButton.h"

namespace gx {

// The garage's shop button for a neon colour.
class GX_UI_Neon : public GX_UI_PartButton {
public:
    static constexpr int kNeonSound = 18;

    void SelectNeon() { Select(); }
    void BuyNeon() { Buy(); }
    // The neon button checks what it checks when enabled.
    void CheckPurchase() override { CheckOwned(); }

protected:
    GX_VehicleUpgrade_PartManager* Manager() const override;
    // The whole colour sound.
    void PlaySelectSound() override;
};

}  // namespace gx
