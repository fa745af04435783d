#include "game/vehicles/UpgradePurchase.h"

#include "game/profile/GX_API.h"
#include "game/profile/GX_Keys.h"
#include "game/vehicles/GX_VehicleUpgrade_UpgradeManager.h"
#include "game/vehicles/ShopPurchase.h"
#include "game/widgets/ButtonAudio.h"
#include "platform/engine/JsonFields.h"
#include "platform/engine/Resources.h"

namespace gx {
namespace {

void PlaySound(int id) {
    if (ButtonAudio* audio = ButtonAudio::Instance.get()) audio->PlaySound(id);
}

void Raise(GX_VehicleUpgrade_UpgradeManager& manager, UpgradeClass area) {
    switch (area) {
        case UpgradeClass::Speed:
            manager.UpgradeEngine();
            break;
        case UpgradeClass::Handling:
            manager.UpgradeHandling();
            break;
        case UpgradeClass::Brake:
            manager.UpgradeBrake();
            break;
    }
}

}  // namespace

int UpgradePurchase::Prices::For(UpgradeClass area) const {
    switch (area) {
        case UpgradeClass::Speed:
            return speed;
        case UpgradeClass::Handling:
            return handling;
        case UpgradeClass::Brake:
            return brake;
    }
    // Reached when `area` holds a number outside the enumerators, for instance one cast from an
    // integer; it is then priced as Speed.
    return speed;
}

std::optional<UpgradePurchase::Prices> UpgradePurchase::Prices::FromJson(const nlohmann::json& j,
                                                                         std::string& error) {
    Prices p;
    using json::Field;
    // The && chain stops at the first field that fails, and a partly filled Prices is dropped with
    // it.
    if (!(Field(j, "speed", p.speed, error) && Field(j, "handling", p.handling, error) &&
          Field(j, "brake", p.brake, error)))
        return std::nullopt;
    return p;
}

UpgradePurchase::Prices UpgradePurchase::BasePrices() {
    auto prices = Resources::Load<Prices>(Prices::kResourceName);
    return prices ? *prices : Prices{};  // a missing asset is logged by the loader
}

// Linear in the level, not compounding: with a base of 1000, level 0 costs 1000, level 1 costs
// 1100 and level 4 costs 1400. The cast drops any fraction of a coin.
int UpgradePurchase::Price(int basePrice, int level) {
    const float base = static_cast<float>(basePrice);
    return static_cast<int>(base * 0.1f * static_cast<float>(level) + base);
}

// Reads the manager's copies and not the components, so the answer is as fresh as the manager's
// last copy.
int UpgradePurchase::LevelOf(const GX_VehicleUpgrade_UpgradeManager& manager, UpgradeClass area) {
    switch (area) {
        case UpgradeClass::Speed:
            return manager.engineLevel;
        case UpgradeClass::Handling:
            return manager.handlingLevel;
        case UpgradeClass::Brake:
            return manager.brakeLevel;
    }
    return manager.engineLevel;
}

int UpgradePurchase::SoundOf(UpgradeClass area) {
    switch (area) {
        case UpgradeClass::Speed:
            return 6;
        case UpgradeClass::Handling:
            return 2;
        case UpgradeClass::Brake:
            return 7;
    }
    return 6;
}

UpgradePurchase::Result UpgradePurchase::Buy(GX_VehicleUpgrade_UpgradeManager& manager, UpgradeClass area,
                                             int basePrice) {
    const int level = LevelOf(manager, area);
    if (level >= keys::kMaxUpgradeLevel) return Result::FullyUpgraded;
    // Level, coins and spent total are saved together: a crash never keeps one without the others.
    if (!ShopPurchase(Price(basePrice, level), {}, [&] { Raise(manager, area); }).Buy())
        return Result::NotEnoughCoins;
    PlaySound(SoundOf(area));
    return Result::Bought;
}

}  // namespace gx
