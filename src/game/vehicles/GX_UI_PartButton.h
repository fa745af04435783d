#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace gx {

class GameObject;
class GX_VehicleUpgrade_PartManager;
class Text;

// A garage shop button for one optional part of the scene's car: buys it, selects it and shows its
// price until it is bought. -1 is the free button for no part.
class GX_UI_PartButton : public Component {
public:
    static constexpr int kDefaultPrice = 5000;
    static constexpr int kSelectSound = 9;
    static constexpr float kSelectSoundSeconds = 2;
    static constexpr int kPurchaseSound = 19;

    int index = -1;
    int price = kDefaultPrice;
    bool purchased = false;
    Ref<GameObject> buyButton;
    Ref<Text> priceText;
    std::string key;  // the part's names-table entry

    // The part's own button: an owned part is shown, another one bought.
    void Select();
    // The buy button: short of coins, sound 24 and the toast; otherwise the coins, the purchase and
    // the choice are stored together, the part is shown and sound 19 plays.
    void Buy();
    void Upgrade();
    // Purchased when it is the stored choice or the free button.
    virtual void CheckPurchase();

protected:
    void OnEnable() override;
    // The scene's one active manager of this kind.
    virtual GX_VehicleUpgrade_PartManager* Manager() const = 0;
    virtual void PlaySelectSound();
    // The enabled-time check: free, or the car's purchase key exists.
    void CheckOwned();
    void Refresh();

private:
    void ApplyOwned(GX_VehicleUpgrade_PartManager& manager);
};

}  // namespace gx
