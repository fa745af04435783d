#include "content/missions/ParkingMissions.h"

#include <memory>

#include "content/missions/MissionJson.h"
#include "content/vehicles/CarTemplates.h"
#include "content/world/ParkingBuilder.h"
#include "content/world/WorldKit.h"
#include "game/missions/ParkingManager.h"
#include "game/profile/GX_PlayerCars.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/physics/BoxCollider.h"

namespace gx::content {
namespace {

constexpr float kSpawnHeight = 0.25f;
constexpr float kDepthSlack = 0.5f;  // a bay is this much deeper than wide beyond the body
constexpr const char* kBuildingTag = "Building";
constexpr Color kTargetBay{1, 0.78f, 0.1f, 0.55f};

bool ReadObstacle(const nlohmann::json& j, ParkingMissionSet::Obstacle& o, std::string& error) {
    using Kind = ParkingMissionSet::Obstacle::Kind;
    if (!j.is_object()) {
        error = "is not an object";
        return false;
    }
    auto kind = j.find("kind");
    std::string name = kind != j.end() && kind->is_string() ? kind->get<std::string>() : "";
    if (name == "Barrier")
        o.kind = Kind::Barrier;
    else if (name == "Pillar")
        o.kind = Kind::Pillar;
    else if (name == "Cone")
        o.kind = Kind::Cone;
    else {
        error = "\"kind\" must be \"Barrier\", \"Pillar\" or \"Cone\"";
        return false;
    }
    return ReadPoint(j, "at", o.at, error) && ReadNumber(j, "heading", o.heading, error);
}

bool ReadMission(const nlohmann::json& j, ParkingMissionSet::Mission& m, std::string& error) {
    if (!j.is_object()) {
        error = "is not an object";
        return false;
    }
    if (auto it = j.find("name"); it != j.end() && it->is_string()) m.name = it->get<std::string>();
    auto spawn = j.find("spawn");
    auto bay = j.find("bay");
    if (spawn == j.end() || !spawn->is_object() || bay == j.end() || !bay->is_object()) {
        error = "needs a \"spawn\" and a \"bay\" object";
        return false;
    }
    if (!ReadPoint(*spawn, "at", m.spawn, error) || !ReadNumber(*spawn, "heading", m.spawnHeading, error)) {
        error = "spawn: " + error;
        return false;
    }
    if (!ReadPoint(*bay, "at", m.bay, error) || !ReadNumber(*bay, "heading", m.bayHeading, error) ||
        !ReadNumber(*bay, "margin", m.margin, error) || !ReadFlag(*bay, "reverse", m.reverse, error) ||
        !ReadFlag(*bay, "cones", m.cones, error)) {
        error = "bay: " + error;
        return false;
    }
    if (!(m.margin >= 0.3f)) {
        error = "bay: \"margin\" must be at least 0.3 m";
        return false;
    }
    if (auto list = j.find("obstacles"); list != j.end()) {
        if (!list->is_array()) {
            error = "\"obstacles\" must be a list";
            return false;
        }
        for (size_t i = 0; i < list->size(); ++i) {
            ParkingMissionSet::Obstacle o;
            if (!ReadObstacle((*list)[i], o, error)) {
                error = "obstacle " + std::to_string(i) + " " + error;
                return false;
            }
            m.obstacles.push_back(o);
        }
    }
    return true;
}

// The body the bay of a catalogue car is sized to: the fleet car's, or a patrol sedan's for a car
// the fleet does not know.
Vector3 BodyOf(const std::string& car) {
    if (auto fleet = FindFleetCar(car)) return fleet->design.bodySize;
    return VehicleDesign{}.bodySize;
}

// Wires the bay's trigger volumes to a ParkArea: "Park Area" is the inside, every marker a side.
void MakeParkArea(GameObject& bay, Vector2 inside, bool reverse) {
    auto* area = bay.AddComponent<ParkArea>();
    area->insideSize = inside;
    area->reverseIn = reverse;
    if (Transform* center = bay.transform().Find("Park Area"))
        area->centerBoundary = center->gameObject().AddComponent<ParkAreaBoundary>();
    if (Transform* markers = bay.transform().Find("Markers"))
        for (Transform* m : markers->children())
            area->boundaries.emplace_back(m->gameObject().AddComponent<ParkAreaBoundary>());
}

void AddObstacle(Engine& engine, const ParkingMissionSet::Obstacle& o, MaterialLibrary& materials,
                 Transform* parent) {
    using Kind = ParkingMissionSet::Obstacle::Kind;
    Vector3 at{o.at.x, 0, o.at.y};
    switch (o.kind) {
        case Kind::Barrier: {
            Vector3 size{2.4f, 1.0f, 0.4f};
            GameObject* b = AddPiece(engine, "Barrier", Shape::Kind::Box, at + Vector3{0, size.y / 2, 0},
                                     size, materials.Get("Cone"), parent, o.heading);
            AddStaticCollider(*b, size);
            b->SetTag(kBuildingTag);
            break;
        }
        case Kind::Pillar: {
            Vector3 size{0.8f, 3.0f, 0.8f};
            GameObject* p = AddPiece(engine, "Pillar", Shape::Kind::Cylinder, at + Vector3{0, size.y / 2, 0},
                                     size, materials.Get("Wall"), parent);
            AddStaticCollider(*p, size);
            p->SetTag(kBuildingTag);
            break;
        }
        case Kind::Cone: {
            GameObject* c = AddPiece(engine, "Cone", Shape::Kind::Cylinder, at + Vector3{0, 0.35f, 0},
                                     {0.35f, 0.7f, 0.35f}, materials.Get("Cone"), parent);
            AddStaticCollider(*c, {0.35f, 0.7f, 0.35f});
            c->SetTag(kBuildingTag);
            break;
        }
    }
}

}  // namespace

std::optional<ParkingMissionSet> ParkingMissionSet::FromJson(const nlohmann::json& j, std::string& error) {
    ParkingMissionSet set;
    if (!ReadNumber(j, "lineWidth", set.lineWidth, error)) return std::nullopt;
    if (!(set.lineWidth > 0)) {
        error = "\"lineWidth\" must be above 0";
        return std::nullopt;
    }
    if (!ReadList(j, "missions", "mission", set.missions, ReadMission, error)) return std::nullopt;
    return set;
}

GameObject* BuildParkingMission(Engine& engine, const ParkingMissionSet& set, size_t index) {
    const ParkingMissionSet::Mission& m = set.missions.at(index);
    MaterialLibrary materials;
    materials.Set("Bay Highlight", kTargetBay);  // the mission's bay stands out from the lot's own
    GameObject* root = engine.CreateObject("ParkingMission " + std::to_string(index));
    GameObject* spawn = engine.CreateObject("SpawnPoint", &root->transform());
    spawn->transform().SetPositionAndRotation({m.spawn.x, kSpawnHeight, m.spawn.y},
                                              Quaternion::Euler(0, m.spawnHeading, 0));

    GameObject* target = engine.CreateObject("Target", &root->transform());
    target->transform().SetPosition({m.bay.x, 0, m.bay.y});

    // A bay per catalogue car, in catalogue order, all on the same spot.
    GameObject* bays = engine.CreateObject("Bays", &root->transform());
    auto catalogue = GX_PlayerCars::Instance();
    std::vector<std::string> cars;
    if (catalogue)
        for (const auto& entry : catalogue->playerCars) cars.push_back(entry.car.name);
    if (cars.empty()) cars.push_back("");
    for (size_t i = 0; i < cars.size(); ++i) {
        Vector3 body = BodyOf(cars[i]);
        BayShape shape{body.x + m.margin, body.z + m.margin + kDepthSlack, set.lineWidth, m.cones};
        GameObject* bay =
            BuildParkingBay(engine, "Bay " + std::to_string(i), shape, materials, &bays->transform());
        bay->transform().SetLocalPosition({m.bay.x, 0, m.bay.y});
        bay->transform().SetLocalRotation(Quaternion::Euler(0, m.bayHeading, 0));
        MakeParkArea(*bay, {shape.width - set.lineWidth, shape.depth - set.lineWidth}, m.reverse);
    }

    GameObject* obstacles = engine.CreateObject("Obstacles", &root->transform());
    for (const auto& o : m.obstacles) AddObstacle(engine, o, materials, &obstacles->transform());

    auto* manager = root->AddComponent<ParkingManager>();
    manager->carParkAreaParent = bays;
    manager->targetDestination = target;
    manager->carSpawnPoint = spawn;
    return root;
}

void RegisterParkingMissions() {
    auto set = Resources::Load<ParkingMissionSet>(ParkingMissionSet::kResourceName);
    if (!set) return;  // the loader has logged why
    for (size_t i = 0; i < set->missions.size(); ++i)
        Resources::RegisterPrefab(ParkingMissionSet::kPrefabPrefix + std::to_string(i),
                                  [set, i](Engine& engine) { return BuildParkingMission(engine, *set, i); });
}

}  // namespace gx::content
