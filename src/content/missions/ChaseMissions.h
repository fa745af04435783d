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

// The chase missions, authored in assets/Missions/Chase.json. Mission n is the template
// "Missions/Chase/<n>": a fleeing car that loops through road crossings of the City in the right-hand
// lane, and the player's start.
struct ChaseMissionSet {
    static constexpr const char* kAssetType = "ChaseMissions";
    static constexpr const char* kResourceName = "Missions/Chase";
    static constexpr const char* kPrefabPrefix = "Missions/Chase/";

    struct Mission {
        std::string name;
        Vector2 spawn;
        float spawnHeading = 0;      // degrees about the vertical; 0 faces +z, 90 faces +x
        std::vector<Vector2> route;  // road crossings, driven in order and round again
        float straightSpeed = 60;    // km/h
        float cornerSpeed = 30;      // km/h through the crossings where the route turns
        float health = 100;          // at most 100, the bar's full
        float damage = 60;           // per accepted hit
    };

    std::vector<Mission> missions;

    static std::optional<ChaseMissionSet> FromJson(const nlohmann::json& j, std::string& error);
};

// The lane points of a route through `crossings` on the scene's road network (the crossings
// themselves without one), and for each whether the route turns there.
struct ChaseRoute {
    std::vector<Vector3> points;
    std::vector<bool> turns;
};
ChaseRoute PlanChaseRoute(Engine& engine, const std::vector<Vector2>& crossings);

// Builds mission `index`: "ChaseMission <n>" with its ChaseManager, "SpawnPoint", the "Route" and
// the "Fleeing Car" on it.
GameObject* BuildChaseMission(Engine& engine, const ChaseMissionSet& set, size_t index);

void RegisterChaseMissions();

}  // namespace gx::content
