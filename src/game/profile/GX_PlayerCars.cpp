/*
 * Parses the vehicle catalogue from JSON and finds entries by car name. Parsing accepts the whole
 * list or nothing: one bad entry rejects the catalogue. Lookups return pointers into the
 * catalogue's own vector, so they last only while that object lives and its list is unchanged.
 */
#include "game/profile/GX_PlayerCars.h"

#include <set>

#include "platform/engine/JsonFields.h"
#include "platform/engine/Resources.h"

namespace gx {

std::shared_ptr<GX_PlayerCars> GX_PlayerCars::Instance() {
    return Resources::Load<GX_PlayerCars>(kResourceName);
}

std::optional<GX_PlayerCars> GX_PlayerCars::FromJson(const nlohmann::json& j, std::string& error) {
    auto list = j.find("playerCars");
    if (list == j.end() || !list->is_array()) {
        error = "\"playerCars\" must be an array";
        return std::nullopt;
    }
    GX_PlayerCars cars;
    std::set<std::string> names;
    for (const auto& entry : *list) {
        SelectablePlayerCars car;
        // A non-object entry stops the chain before Field runs, so the general message is used
        // when no field has filled in the error.
        if (!entry.is_object() || !json::Field(entry, "car", car.car.name, error) ||
            !json::Field(entry, "price", car.price, error) ||
            !json::Field(entry, "diamond", car.diamond, error))
            return error.empty() ? (error = "catalogue entries must be objects", std::nullopt) : std::nullopt;
        if (car.car.name.empty() || !names.insert(car.car.name).second) {
            error = "catalogue entry with an empty or repeated car name \"" + car.car.name + "\"";
            return std::nullopt;
        }
        cars.playerCars.push_back(std::move(car));
    }
    return cars;
}

const SelectablePlayerCars* GX_PlayerCars::FindNamed(const std::string& selectedVehicle) const {
    // An empty name would be found in any string, so it is skipped. With "Sedan" listed before
    // "PatrolSedan", "PatrolSedan(Clone)" yields "Sedan".
    for (const SelectablePlayerCars& entry : playerCars)
        if (!entry.car.name.empty() && selectedVehicle.find(entry.car.name) != std::string::npos)
            return &entry;
    return nullptr;
}

const SelectablePlayerCars* GX_PlayerCars::FindSelected(const std::string& selectedVehicle) const {
    if (const SelectablePlayerCars* named = FindNamed(selectedVehicle)) return named;
    return playerCars.empty() ? nullptr : &playerCars.front();
}

}  // namespace gx
