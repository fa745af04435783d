#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace gx {
class Engine;
class GameObject;
}  // namespace gx

namespace gx::content {

// The parking missions, authored in assets/Missions/Parking.json. Mission n is the template
// "Missions/Parking/<n>": one bay per catalogue car, each the car's body plus the mission's margin.
struct ParkingMissionSet {
    static constexpr const char* kAssetType = "ParkingMissions";
    static constexpr const char* kResourceName = "Missions/Parking";
    static constexpr const char* kPrefabPrefix = "Missions/Parking/";

    struct Obstacle {
        enum class Kind { Barrier, Pillar, Cone };
        Kind kind = Kind::Barrier;
        Vector2 at;
        float heading = 0;  // degrees; a barrier runs along its local x
    };
    struct Mission {
        std::string name;
        Vector2 spawn;
        float spawnHeading = 0;  // degrees about the vertical; 0 faces +z, 90 faces +x
        Vector2 bay;             // the bay's middle
        float bayHeading = 0;    // the way a car faces that drives in nose first
        float margin = 1.5f;     // metres of the bay's width and depth beyond the car's body
        bool reverse = false;    // to be backed into: parked facing out
        bool cones = false;      // cones at the entry's corners, which count as markers
        std::vector<Obstacle> obstacles;
    };

    float lineWidth = 0.15f;
    std::vector<Mission> missions;

    static std::optional<ParkingMissionSet> FromJson(const nlohmann::json& j, std::string& error);
};

// Builds mission `index` of the set: "ParkingMission <n>" with its ParkingManager, "SpawnPoint", the
// bays under "Bays" (bay i for catalogue car i) and the obstacles, which are buildings to the car.
GameObject* BuildParkingMission(Engine& engine, const ParkingMissionSet& set, size_t index);

// Registers a mission template for every mission of the asset; a missing or malformed asset
// registers none, with the reason in the log.
void RegisterParkingMissions();

}  // namespace gx::content
