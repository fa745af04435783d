#include "content/missions/CheckpointRuns.h"

#include <cmath>
#include <memory>

#include "content/missions/MissionJson.h"
#include "content/scenes/SceneKit.h"
#include "content/world/WorldKit.h"
#include "game/missions/CheckpointManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

namespace gx::content {
namespace {

bool ReadRun(const nlohmann::json& j, CheckpointRunSet::Run& run, std::string& error) {
    if (!j.is_object()) {
        error = "is not an object";
        return false;
    }
    // Name and district are optional, and one of the wrong type is ignored without an error.
    if (auto it = j.find("name"); it != j.end() && it->is_string()) run.name = it->get<std::string>();
    if (auto it = j.find("district"); it != j.end() && it->is_string()) run.district = it->get<std::string>();
    auto spawn = j.find("spawn");
    if (spawn == j.end() || !spawn->is_object()) {
        error = "has no \"spawn\" object";
        return false;
    }
    if (!ReadPoint(*spawn, "at", run.spawn, error) || !ReadNumber(*spawn, "heading", run.heading, error)) {
        error = "spawn: " + error;
        return false;
    }
    if (!ReadNumber(j, "arrivalRadius", run.arrivalRadius, error)) return false;
    auto list = j.find("checkpoints");
    if (list == j.end() || !list->is_array() || list->empty()) {
        error = "needs a non-empty \"checkpoints\" list";
        return false;
    }
    for (size_t i = 0; i < list->size(); ++i) {
        const auto& c = (*list)[i];
        CheckpointRunSet::Checkpoint cp;
        if (!c.is_object() || !ReadPoint(c, "at", cp.at, error) || !ReadNumber(c, "bonus", cp.bonus, error)) {
            // ReadPoint didn't run for a non-object, so the reason has to be set here before the
            // prefix goes on.
            if (!c.is_object()) error = "is not an object";
            error = "checkpoint " + std::to_string(i) + ": " + error;
            return false;
        }
        // The finite test is for numbers too large for a float, which can turn into infinity and
        // would pass the sign test.
        if (cp.bonus < 0 || !std::isfinite(cp.bonus)) {
            error = "checkpoint " + std::to_string(i) + ": \"bonus\" must not be negative";
            return false;
        }
        run.checkpoints.push_back(cp);
    }
    return true;
}

// A checkpoint marker: a disc on the road the size of the arrival circle, and a gate of two posts
// and a bar across the way the car comes from. Drawn only: driving through it must not hit anything.
void AddMarker(Engine& engine, Transform* parent, float radius, float yaw, const MaterialPtr& disc,
               const MaterialPtr& gate) {
    AddPiece(engine, "Disc", Shape::Kind::Cylinder, {0, 0.03f, 0}, {radius * 2, 0.04f, radius * 2}, disc,
             parent);
    GameObject* arch = engine.CreateObject("Gate", parent);
    // Only the gate turns; the disc is round and needs no heading.
    arch->transform().SetLocalRotation(Quaternion::Euler(0, yaw, 0));
    Transform* a = &arch->transform();
    // The posts stand half a unit inside the circle: radius 6 puts them at -5.5 and 5.5, and the
    // bar is 11.4 wide to reach their outer faces.
    const float half = radius - 0.5f, height = 5;
    AddPiece(engine, "PostLeft", Shape::Kind::Box, {-half, height / 2, 0}, {0.4f, height, 0.4f}, gate, a);
    AddPiece(engine, "PostRight", Shape::Kind::Box, {half, height / 2, 0}, {0.4f, height, 0.4f}, gate, a);
    AddPiece(engine, "Bar", Shape::Kind::Box, {0, height, 0}, {half * 2 + 0.4f, 0.6f, 0.4f}, gate, a);
}

}  // namespace

std::optional<CheckpointRunSet> CheckpointRunSet::FromJson(const nlohmann::json& j, std::string& error) {
    CheckpointRunSet set;
    if (!ReadNumber(j, "arrivalRadius", set.arrivalRadius, error)) return std::nullopt;
    if (!(set.arrivalRadius > 0)) {
        error = "\"arrivalRadius\" must be above 0";
        return std::nullopt;
    }
    if (!ReadList(j, "runs", "run", set.runs, ReadRun, error)) return std::nullopt;
    return set;
}

GameObject* BuildCheckpointRun(Engine& engine, const CheckpointRunSet& set, size_t index) {
    // at() throws for an index past the end.
    const CheckpointRunSet::Run& run = set.runs.at(index);
    GameObject* root = engine.CreateObject("CheckpointRun " + std::to_string(index));
    auto* manager = root->AddComponent<CheckpointManager>();
    // A run without a radius above 0 of its own takes the set's.
    manager->minDist = run.arrivalRadius > 0 ? run.arrivalRadius : set.arrivalRadius;

    GameObject* spawn = engine.CreateObject("SpawnPoint", &root->transform());
    spawn->transform().SetPositionAndRotation({run.spawn.x, kRunSpawnHeight, run.spawn.y},
                                              Quaternion::Euler(0, run.heading, 0));
    manager->carSpawnPoint = spawn;

    MaterialPtr disc = MakeMaterial("Checkpoint Disc", {1, 0.8f, 0.1f, 0.55f});
    MaterialPtr gate = MakeMaterial("Checkpoint Gate", {1, 0.65f, 0.05f, 1});
    GameObject* list = engine.CreateObject("Checkpoints", &root->transform());
    // Each gate is turned along the line from the previous point, and the first one along the line
    // from the spawn.
    Vector2 from = run.spawn;
    for (size_t i = 0; i < run.checkpoints.size(); ++i) {
        const auto& cp = run.checkpoints[i];
        GameObject* o = engine.CreateObject("Checkpoint " + std::to_string(i), &list->transform());
        o->transform().SetPosition({cp.at.x, kCheckpointHeight, cp.at.y});
        // Measured from +z towards +x: a step of (10, 0) gives 90 degrees and (0, 10) gives 0.
        float yaw = std::atan2(cp.at.x - from.x, cp.at.y - from.y) * 180 / 3.14159265f;
        AddMarker(engine, &o->transform(), manager->minDist, yaw, disc, gate);
        // The two lists are parallel: entry i of each belongs to checkpoint i, so add to both
        // together.
        manager->waypointsTr.emplace_back(o);
        manager->increasedTimeAmounts.push_back(cp.bonus);
        from = cp.at;
    }
    return root;
}

void RegisterCheckpointRuns() {
    auto set = Resources::Load<CheckpointRunSet>(CheckpointRunSet::kResourceName);
    if (!set) return;  // the loader has logged why
    // Each builder captures its own `set` and `i`, since it can run after this function returns.
    // The number in the prefab name is the run's place in the list, so reordering the JSON
    // renumbers the prefabs.
    for (size_t i = 0; i < set->runs.size(); ++i)
        Resources::RegisterPrefab(CheckpointRunSet::kPrefabPrefix + std::to_string(i),
                                  [set, i](Engine& engine) { return BuildCheckpointRun(engine, *set, i); });
}

}  // namespace gx::content
