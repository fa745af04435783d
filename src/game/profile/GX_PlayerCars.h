#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace gx {

// A drivable vehicle template, known by its object name: the vehicle's identity everywhere.
struct CarTemplate {
    std::string name;
    // The prefab that builds it (and the networked creation path).
    std::string ResourcePath() const { return "Player Cars/" + name; }
};

struct SelectablePlayerCars {
    CarTemplate car;
    int price = 0;    // coins; 0 or less is free
    int diamond = 0;  // 0 or less: no diamond price
};

// The ordered vehicle catalogue asset ("PlayerCars"). Order matters: menus list and spawn in it,
// ownership is tested in it, and the selected-vehicle lookup breaks ties by it.
struct GX_PlayerCars {
    static constexpr const char* kAssetType = "GX_PlayerCars";
    static constexpr const char* kResourceName = "PlayerCars";

    std::vector<SelectablePlayerCars> playerCars;

    // The first car whose template name occurs in `selectedVehicle` (a spawned name such as
    // "PatrolSedan(Clone)"); null when none does.
    const SelectablePlayerCars* FindNamed(const std::string& selectedVehicle) const;
    // The same, else the first car; null for an empty catalogue.
    const SelectablePlayerCars* FindSelected(const std::string& selectedVehicle) const;

    static std::shared_ptr<GX_PlayerCars> Instance();
    static std::optional<GX_PlayerCars> FromJson(const nlohmann::json& json, std::string& error);
};

}  // namespace gx
