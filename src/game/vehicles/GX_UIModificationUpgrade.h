#pragma once

#include "game/vehicles/UpgradePurchase.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace gx {

class GameObject;
class GarageMenuManager;
class Text;

// A garage button that sells the next performance level of one area: shows the level's price, or its
// maximum look at level 5.
class GX_UIModificationUpgrade : public Component {
public:
    UpgradeClass upgradeClass = UpgradeClass::Speed;
    int basePrice = 1000;
    bool fullyUpgraded = false;
    Ref<Text> priceLabel;
    Ref<GameObject> upgradeMockButton;  // the buy look
    Ref<GameObject> maxMockButton;      // the maximum look
    Ref<Text> levelLabel;               // "LEVEL n/5", when the panel has one

    int upgradePrice() const { return upgradePrice_; }
    int upgradeLevel() const { return upgradeLevel_; }

    void OnClick();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnFrame() override;

private:
    void ShowPrice();

    Ref<GarageMenuManager> garage_;
    int upgradePrice_ = 0;
    int upgradeLevel_ = 0;
};

}  // namespace gx
