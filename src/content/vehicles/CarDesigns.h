#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/vehicle/VehicleDesign.h"

namespace gx::content {

// How a car of the fleet is painted.
struct CarLivery {
    enum class Scheme { BlackAndWhite, White, DarkBlue };
    Scheme scheme = Scheme::White;
    Color stripe{0.08f, 0.2f, 0.62f, 1};  // the side stripes
    Color lettering{0.08f, 0.2f, 0.62f, 1};
    bool pushBar = true;  // the slim bar every patrol car of the class carries
};

// One car of the fleet: its catalogue name, its handling, its paint and the shape of its body
// ("sedan", "compact", "suv", "van", "highway", "muscle", "supercar").
struct FleetCar {
    std::string name;
    VehicleDesign design;
    CarLivery livery;
    std::string bodyStyle = "sedan";
};

// The fleet's designs, read from the asset "CarDesigns": per car its dimensions, wheels, gears,
// handling, livery and body style. A field left out keeps VehicleDesign's default. An entry that
// does not read (unknown or mistyped field, impossible value) is logged with its reason and its car
// keeps the default design, so one typo never takes the fleet down.
struct CarDesigns {
    static constexpr const char* kAssetType = "CarDesigns";
    static constexpr const char* kResourceName = "CarDesigns";

    std::vector<FleetCar> cars;  // in file order

    static std::optional<CarDesigns> FromJson(const nlohmann::json& j, std::string& error);
    // One entry; false with the reason when it does not read (`car` is then unspecified).
    static bool ReadCar(const nlohmann::json& j, FleetCar& car, std::string& error);
    // The stripe and lettering colours of a scheme.
    static CarLivery Livery(CarLivery::Scheme scheme, bool pushBar);
};

}  // namespace gx::content
