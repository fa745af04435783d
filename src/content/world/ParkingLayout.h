#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/engine/Math.h"

namespace gx::content {

// The car park of the "Parking" scene, loaded from assets/Parking.json. Member initialisers are the
// defaults of a missing field.
struct ParkingLayout {
    static constexpr const char* kAssetType = "ParkingLayout";
    static constexpr const char* kResourceName = "Parking";

    Vector2 lotSize{90, 64};  // x by z, walled
    float wallHeight = 2.4f;
    float wallThickness = 0.6f;

    // Two rows of bays facing each other across an aisle, entered from the aisle.
    int rows = 2;
    int baysPerRow = 7;
    float bayWidth = 3.2f;
    float bayDepth = 5.8f;
    float lineWidth = 0.15f;
    float aisleWidth = 16;
    bool conesAtEntry = true;  // a cone at each front corner of a bay

    Vector3 spawnPosition{-36, 0.25f, 0};
    float spawnHeading = 90;  // degrees about the vertical; 90 faces +x, down the aisle

    int lampPosts = 6;
    float lampHeight = 6;
    Color lampColor{1.f, 0.9f, 0.7f, 1};

    static std::optional<ParkingLayout> FromJson(const nlohmann::json& j, std::string& error);
    std::string Validate() const;
    int bayCount() const { return rows * baysPerRow; }
};

}  // namespace gx::content
