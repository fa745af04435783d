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

// The checkpoint runs, authored in assets/Missions/TimeCheckpoint.json. Run n is the mission
// template "Missions/TimeCheckpoint/<n>"; its start time and prize live in the mission catalogue.
struct CheckpointRunSet {
    static constexpr const char* kAssetType = "CheckpointRuns";
    static constexpr const char* kResourceName = "Missions/TimeCheckpoint";
    static constexpr const char* kPrefabPrefix = "Missions/TimeCheckpoint/";

    struct Checkpoint {
        Vector2 at;       // world x, z on a road
        float bonus = 0;  // seconds added to the clock on reaching it
    };
    struct Run {
        std::string name;
        std::string district;
        Vector2 spawn;            // world x, z of the car's start, in its lane
        float heading = 0;        // degrees about the vertical; 0 faces +z, 90 faces +x
        float arrivalRadius = 0;  // 0: the set's
        std::vector<Checkpoint> checkpoints;
    };

    float arrivalRadius = 8;
    std::vector<Run> runs;

    static std::optional<CheckpointRunSet> FromJson(const nlohmann::json& j, std::string& error);
};

// The height checkpoints and spawn points sit at: the road surface, and a little above it for a car.
inline constexpr float kCheckpointHeight = 0.02f;
inline constexpr float kRunSpawnHeight = 0.25f;

// Builds run `index` of the set into the scene: the run object with its CheckpointManager, its
// "SpawnPoint" and its "Checkpoints/Checkpoint <i>" markers.
GameObject* BuildCheckpointRun(Engine& engine, const CheckpointRunSet& set, size_t index);

// Registers a mission template for every run of the asset; a missing or malformed asset registers
// none (the menu then keeps the mode closed) and says why in the log.
void RegisterCheckpointRuns();

}  // namespace gx::content
