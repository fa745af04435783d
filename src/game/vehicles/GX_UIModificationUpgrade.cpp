#include "game/vehicles/GX_UIModificationUpgrade.h"

#include "game/profile/GX_Keys.h"
#include "game/vehicles/GX_VehicleUpgrade_UpgradeManager.h"
#include "game/vehicles/GarageMenuManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace gx {

void GX_UIModificationUpgrade::OnCreate() {
    if (Button* button = GetComponent<Button>())
        button->onClick.Subscribe(this, &GX_UIModificationUpgrade::OnClick);
}

void GX_UIModificationUpgrade::OnEnable() {
    garage_ = GetComponentInParent<GarageMenuManager>();
    if (!garage_) garage_ = engine().FindObjectOfType<GarageMenuManager>();
    GarageMenuManager* garage = garage_.get();
    GX_VehicleUpgrade_UpgradeManager* manager = garage ? garage->UpgradeManager() : nullptr;
    upgradeLevel_ = manager ? UpgradePurchase::LevelOf(*manager, upgradeClass) : 0;
    upgradePrice_ = UpgradePurchase::Price(basePrice, upgradeLevel_);
    ShowPrice();
}

void GX_UIModificationUpgrade::OnFrame() {
    GarageMenuManager* garage = garage_.get();
    GX_VehicleUpgrade_UpgradeManager* manager = garage ? garage->UpgradeManager() : nullptr;
    const int level = manager ? UpgradePurchase::LevelOf(*manager, upgradeClass) : upgradeLevel_;
    fullyUpgraded = level >= keys::kMaxUpgradeLevel;
    if (!fullyUpgraded) {
        upgradeLevel_ = level;
        upgradePrice_ = UpgradePurchase::Price(basePrice, upgradeLevel_);
    }
    if (GameObject* o = upgradeMockButton.get()) o->SetActive(!fullyUpgraded);
    if (GameObject* o = maxMockButton.get()) o->SetActive(fullyUpgraded);
    ShowPrice();
}

void GX_UIModificationUpgrade::ShowPrice() {
    if (Text* label = priceLabel.get()) label->text = std::to_string(upgradePrice_);
    if (Text* label = levelLabel.get())
        label->text = "LEVEL " + std::to_string(fullyUpgraded ? keys::kMaxUpgradeLevel : upgradeLevel_) +
                      "/" + std::to_string(keys::kMaxUpgradeLevel);
}

void GX_UIModificationUpgrade::OnClick() {
    if (fullyUpgraded) return;
    GarageMenuManager* garage = garage_.get();
    GX_VehicleUpgrade_UpgradeManager* manager = garage ? garage->UpgradeManager() : nullptr;
    if (!manager) return;
    // Refusal, the level-5 stop, the one-transaction save and the sounds are the purchase's.
    if (UpgradePurchase::Buy(*manager, upgradeClass, basePrice) != UpgradePurchase::Result::Bought) return;
    upgradeLevel_ = UpgradePurchase::LevelOf(*manager, upgradeClass);
    upgradePrice_ = UpgradePurchase::Price(basePrice, upgradeLevel_);
    ShowPrice();
    garage->RefreshStatistics();
}

}  // namespace gx
