#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace gx::content {

// The city's layout parameters, loaded from assets/City.json. A fixed seed drives the generator, so
// the same file always gives the same city. Member initialisers are the defaults of a missing field.
struct CityLayout {
    static constexpr const char* kAssetType = "CityLayout";
    static constexpr const char* kResourceName = "City";

    struct BlockIndex {
        int x = 0, z = 0;
        bool operator==(const BlockIndex&) const = default;
    };
    struct Landmark {
        std::string kind;  // "PoliceHQ", "Park", "Stadium", "Tower"
        BlockIndex block;
    };
    // How the buildings of a rectangle of blocks look; blocks no district covers use `buildings`.
    struct District {
        std::string name;
        BlockIndex from, to;  // corner blocks, both included
        float minHeight = 12, maxHeight = 55;
        float towerChance = 0.12f, maxTowerHeight = 130;
        float setbackChance = 0.3f;  // a narrower upper part on top of the main one
        float floorHeight = 3.6f;
        float windowWidth = 2.4f, windowSpacing = 4;  // along a facade
        float litShare = 0.35f;                       // windows lit at night
        int roofItems = 3;                            // AC units, tanks and antennas, at most
        bool parapets = true;
        bool shopfronts = false;    // a glazed ground floor under an awning
        std::vector<Color> colors;  // empty: the layout's building colours
    };
    // Street furniture along the block sidewalks, one every `spacing` metres of each side.
    struct PropRule {
        std::string kind;  // one of PropKinds()
        float spacing = 40;
        float phase = 10;  // metres from the corner to the first one
        float inset = 1;   // metres from the kerb into the sidewalk
        float chance = 1;  // of each place getting one
    };
    // The furniture the builders know how to make.
    static const std::vector<std::string>& PropKinds();

    uint32_t seed = 1234;
    // Grid: blocks between road centre lines `blockPitch` apart; roads two lanes wide with sidewalks.
    int blocksX = 6, blocksZ = 6;
    float blockPitch = 200;
    float roadWidth = 10;
    float sidewalkWidth = 4;
    float kerbHeight = 0.15f;
    float groundMargin = 120;
    float laneWaypointSpacing = 20;
    int chunkBlocks = 3;  // static geometry is merged per square of this many blocks a side

    // Buildings: a block's lot is cut into parcels; each gets one building (or stays a small plaza).
    int parcelsPerSide = 3;
    float parcelGap = 8;
    float minHeight = 12, maxHeight = 55;
    float towerChance = 0.12f;
    float maxTowerHeight = 130;
    float plazaChance = 0.08f;
    std::vector<Color> buildingColors{{0.72f, 0.68f, 0.62f, 1}, {0.55f, 0.58f, 0.62f, 1},
                                      {0.78f, 0.74f, 0.66f, 1}, {0.62f, 0.44f, 0.36f, 1},
                                      {0.46f, 0.52f, 0.58f, 1}, {0.85f, 0.84f, 0.80f, 1}};

    // Street lights along the sidewalks, alternating sides.
    float lightSpacing = 60;
    float lightHeight = 7.5f;
    Color lightColor{1.f, 0.86f, 0.62f, 1};
    float lightRange = 24;
    float lightIntensity = 1.6f;

    std::vector<District> districts;
    std::vector<PropRule> props;
    std::vector<std::string> skipped;  // why entries of "districts" and "props" were left out

    std::vector<Landmark> landmarks{
        {"PoliceHQ", {2, 2}}, {"Park", {3, 3}}, {"Stadium", {4, 1}}, {"Tower", {1, 4}}};

    // The players' start positions on the road in front of the police HQ, in two lanes.
    int spawnPointCount = 16;
    float spawnSpacing = 10;

    // The race course: a closed loop through these intersections (column, row), followed along the
    // roads, with `coursePoints` gate positions spread evenly over it.
    int coursePoints = 32;
    std::vector<BlockIndex> courseLoop{{1, 1}, {5, 1}, {5, 3}, {3, 3}, {3, 5}, {1, 5}};

    int trafficCars = 30;
    float trafficSpeed = 11;

    float startHour = 16;
    float dayLengthMinutes = 24;

    static std::optional<CityLayout> FromJson(const nlohmann::json& j, std::string& error);
    // Empty when the values fit together; else what is wrong.
    std::string Validate() const;
    const Landmark* FindLandmark(const std::string& kind) const;
    // The district a block belongs to; nullptr for the default look.
    const District* DistrictOf(BlockIndex block) const;
};

}  // namespace gx::content
