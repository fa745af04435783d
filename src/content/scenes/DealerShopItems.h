#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace gx::content {

// What the garage's part shops offer ("UI/GarageShop"): per kind, in the order of the car's parts, the
// name on each part's button and its price in coins.
struct GarageShopItems {
    static constexpr const char* kAssetType = "GarageShopItems";
    static constexpr const char* kResourceName = "UI/GarageShop";

    struct Item {
        std::string name;
        int price = 5000;
        int index = -1;  // the car's part it sells; absent: its place in the list
    };
    std::vector<Item> spoilers, neon, exhausts, decals, sirens, externalLights, bullbars;

    // The asset, or an empty shop (logged by the loader) when it is missing.
    static GarageShopItems Load();
    static std::optional<GarageShopItems> FromJson(const nlohmann::json& json, std::string& error);
};

}  // namespace gx::content
