#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace gx {

// One wheel set of the garage: the wheel model prefab fitted to all four wheels, and its price.
struct Wheels {
    std::string wheel;  // prefab path, e.g. "Wheels/Wheel_1"
    int price = 0;      // coins; 0 or less is free
};

// The ordered wheel sets ("SelectableWheels"). A wheel's number everywhere is its place here.
struct GX_SelectableWheels {
    static constexpr const char* kAssetType = "GX_SelectableWheels";
    static constexpr const char* kResourceName = "SelectableWheels";

    std::vector<Wheels> wheels;

    // Null for a number outside the list.
    const Wheels* At(int index) const;

    // Loaded on first use and cached; null (and tried again next time) while the resource is missing.
    static std::shared_ptr<GX_SelectableWheels> Instance();
    static std::optional<GX_SelectableWheels> FromJson(const nlohmann::json& json, std::string& error);
};

}  // namespace gx
