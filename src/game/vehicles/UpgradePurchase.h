#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "game/vehicles/ShopPurchase.h"

namespace gx {

class GX_VehicleUpgrade_UpgradeManager;

// The performance area a garage upgrade button sells; `Speed` is the engine.
enum class UpgradeClass { Speed = 0, Handling = 1, Brake = 2 };

// Buying one performance level with coins, for the garage's upgrade buttons.
class UpgradePurchase {
public:
    static constexpr int kRefusedSound = ShopPurchase::kRefusedSound;
    static constexpr const char* kNotEnoughCoins = ShopPurchase::kNotEnoughCoins;

    // Base prices in coins, from the "UpgradePrices" asset; these when it is missing.
    struct Prices {
        static constexpr const char* kAssetType = "UpgradePrices";
        static constexpr const char* kResourceName = "UI/UpgradePrices";
        int speed = 1000;
        int handling = 1000;
        int brake = 1000;
        int For(UpgradeClass area) const;
        static std::optional<Prices> FromJson(const nlohmann::json& json, std::string& error);
    };
    static Prices BasePrices();

    // Price of the level after `level`: each level costs a tenth of the base more than the last.
    static int Price(int basePrice, int level);
    static int LevelOf(const GX_VehicleUpgrade_UpgradeManager& manager, UpgradeClass area);
    static int SoundOf(UpgradeClass area);

    enum class Result { Bought, NotEnoughCoins, FullyUpgraded };
    // Short of coins: sound 24 and the toast, nothing changes. At level 5: nothing. Otherwise the
    // coins, the spent-coin total and the new level are saved in one transaction, the level is
    // applied to the car and the area's sound plays.
    static Result Buy(GX_VehicleUpgrade_UpgradeManager& manager, UpgradeClass area, int basePrice);
};

}  // namespace gx
