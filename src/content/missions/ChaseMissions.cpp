#include "content/missions/ChaseMissions.h"

#include <cmath>
#include <memory>

#include "content/missions/MissionJson.h"
#include "content/scenes/MissionHud.h"
#include "game/missions/ChaseAIManager.h"
#include "game/missions/ChaseManager.h"
#include "game/missions/SPMissionManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/indicator/OffScreenIndicator.h"
#include "platform/nav/RoadNetwork.h"
#include "platform/ui/RectTransform.h"
#include "platform/vehicle/VehicleAIDriver.h"
#include "platform/vehicle/VehicleFactory.h"
#include "platform/vehicle/VehicleWaypoint.h"
#include "platform/vehicle/VehicleWaypointContainer.h"

namespace gx::content {
namespace {

constexpr float kSpawnHeight = 0.25f;
constexpr float kHalfRoad = 5;       // a lane starts this far from its crossing's middle
constexpr float kLaneOffset = 2.5f;  // and this far right of the road's middle
constexpr float kSnap = 1.5f;
constexpr float kTurnDegrees = 20;  // a bend sharper than this at a point is a corner
constexpr const char* kChaseTag = "ChaseAI";

bool ReadMission(const nlohmann::json& j, ChaseMissionSet::Mission& m, std::string& error) {
    if (!j.is_object()) {
        error = "is not an object";
        return false;
    }
    if (auto it = j.find("name"); it != j.end() && it->is_string()) m.name = it->get<std::string>();
    auto spawn = j.find("spawn");
    if (spawn == j.end() || !spawn->is_object()) {
        error = "has no \"spawn\" object";
        return false;
    }
    if (!ReadPoint(*spawn, "at", m.spawn, error) || !ReadNumber(*spawn, "heading", m.spawnHeading, error)) {
        error = "spawn: " + error;
        return false;
    }
    auto route = j.find("route");
    if (route == j.end() || !route->is_array() || route->size() < 2) {
        error = "needs a \"route\" of at least two crossings";
        return false;
    }
    for (size_t i = 0; i < route->size(); ++i) {
        nlohmann::json holder = {{"at", (*route)[i]}};
        Vector2 p;
        if (!ReadPoint(holder, "at", p, error)) {
            error = "route crossing " + std::to_string(i) + ": " + error;
            return false;
        }
        m.route.push_back(p);
    }
    if (!ReadNumber(j, "straightSpeed", m.straightSpeed, error) ||
        !ReadNumber(j, "cornerSpeed", m.cornerSpeed, error) || !ReadNumber(j, "health", m.health, error) ||
        !ReadNumber(j, "damage", m.damage, error))
        return false;
    if (!(m.straightSpeed > 0) || !(m.cornerSpeed > 0)) {
        error = "speeds must be above 0";
        return false;
    }
    if (!(m.health > 0) || m.health > ChaseAIManager::kFullHealth) {
        error = "\"health\" must be above 0 and at most 100";
        return false;
    }
    if (!(m.damage > 0)) {
        error = "\"damage\" must be above 0";
        return false;
    }
    return true;
}

Vector3 Ground(Vector2 p) { return {p.x, 0, p.y}; }

// The lane driven from crossing a towards crossing b: its first and its last point.
void LaneEnds(Vector2 a, Vector2 b, Vector3& start, Vector3& end) {
    Vector3 dir = (Ground(b) - Ground(a)).Normalized();
    Vector3 right{dir.z, 0, -dir.x};
    start = Ground(a) + dir * kHalfRoad + right * kLaneOffset;
    end = Ground(b) - dir * kHalfRoad + right * kLaneOffset;
}

float BendDegrees(Vector3 in, Vector3 out) {
    in.y = out.y = 0;
    if (in.SqrMagnitude() < 1e-6f || out.SqrMagnitude() < 1e-6f) return 0;
    return std::acos(Clamp(Vector3::Dot(in.Normalized(), out.Normalized()), -1.f, 1.f)) * kRad2Deg;
}

// The design of the fleeing car: a quick dark red saloon, its body and root tagged for the ramming rule.
VehicleDesign QuarryDesign() {
    VehicleDesign d;
    d.name = "Fleeing Car";
    d.rootTag = kChaseTag;
    d.bodyTag = kChaseTag;
    d.bodyColor = {0.55f, 0.06f, 0.08f, 1};
    return d;
}

}  // namespace

std::optional<ChaseMissionSet> ChaseMissionSet::FromJson(const nlohmann::json& j, std::string& error) {
    ChaseMissionSet set;
    if (!ReadList(j, "missions", "mission", set.missions, ReadMission, error)) return std::nullopt;
    return set;
}

ChaseRoute PlanChaseRoute(Engine& engine, const std::vector<Vector2>& crossings) {
    ChaseRoute route;
    RoadNetwork* network = RoadNetwork::Find(engine);
    const RoadGraph* graph = network ? network->graph.get() : nullptr;
    const size_t n = crossings.size();
    for (size_t i = 0; i < n; ++i) {
        Vector2 a = crossings[i], b = crossings[(i + 1) % n];
        Vector3 start, end;
        LaneEnds(a, b, start, end);
        RoadGraph::Route leg = graph ? graph->FindRoute(start, end, kSnap) : RoadGraph::Route{};
        if (leg.found())
            route.points.insert(route.points.end(), leg.points.begin(), leg.points.end());
        else {
            route.points.push_back(start);
            route.points.push_back(end);
        }
    }
    const size_t count = route.points.size();
    route.turns.assign(count, false);
    for (size_t i = 0; i < count; ++i) {
        Vector3 prev = route.points[(i + count - 1) % count], here = route.points[i],
                next = route.points[(i + 1) % count];
        if (BendDegrees(here - prev, next - here) > kTurnDegrees) {
            route.turns[i] = true;
            route.turns[(i + count - 1) % count] = true;  // slow before the crossing, not in it
        }
    }
    return route;
}

GameObject* BuildChaseMission(Engine& engine, const ChaseMissionSet& set, size_t index) {
    const ChaseMissionSet::Mission& m = set.missions.at(index);
    GameObject* root = engine.CreateObject("ChaseMission " + std::to_string(index));
    GameObject* spawn = engine.CreateObject("SpawnPoint", &root->transform());
    spawn->transform().SetPositionAndRotation({m.spawn.x, kSpawnHeight, m.spawn.y},
                                              Quaternion::Euler(0, m.spawnHeading, 0));

    ChaseRoute plan = PlanChaseRoute(engine, m.route);
    GameObject* routeObject = engine.CreateObject("Route", &root->transform());
    auto* container = routeObject->AddComponent<VehicleWaypointContainer>();
    for (size_t i = 0; i < plan.points.size(); ++i) {
        GameObject* wp = engine.CreateObject("Waypoint " + std::to_string(i), &routeObject->transform());
        wp->transform().SetPosition(plan.points[i]);
        wp->AddComponent<VehicleWaypoint>(m.straightSpeed, plan.turns[i]
                                                               ? VehicleWaypoint::WaypointType::Deceleration
                                                               : VehicleWaypoint::WaypointType::Acceleration);
    }

    auto* manager = root->AddComponent<ChaseManager>();
    manager->accelerationSpeed = m.straightSpeed;
    manager->decelerationSpeed = m.cornerSpeed;
    manager->carSpawnPoint = spawn;
    manager->route = container;

    // The fleeing car starts on the route's first point, facing along it.
    Vector3 from = plan.points.front(),
            towards = plan.points.size() > 1 ? plan.points[1] : from + Vector3{0, 0, 1};
    GameObject* car = VehicleFactory::BuildPatrolCar(engine, QuarryDesign(), &root->transform());
    car->SetName("Fleeing Car");
    float yaw = std::atan2(towards.x - from.x, towards.z - from.z) * kRad2Deg;
    car->transform().SetPositionAndRotation(from + Vector3{0, kSpawnHeight, 0}, Quaternion::Euler(0, yaw, 0));
    auto* driver = car->AddComponent<VehicleAIDriver>();
    driver->waypointsContainer = container;
    driver->loop = true;
    driver->maximumSpeed = m.straightSpeed;
    auto* indicator = car->AddComponent<OffScreenIndicator>();
    indicator->SetEnabled(false);  // until the mission has run half a second
    if (SPMissionManager* missions = SPMissionManager::Instance.get())
        if (GameObject* window = missions->screenIndicatorWindow.get())
            if (Transform* marker = window->transform().Find(kQuarryMarkerName))
                indicator->marker = marker->gameObject().GetComponent<RectTransform>();
    auto* quarry = car->AddComponent<ChaseAIManager>();
    quarry->health = m.health;
    quarry->damage = m.damage;
    quarry->indicator = indicator;
    return root;
}

void RegisterChaseMissions() {
    auto set = Resources::Load<ChaseMissionSet>(ChaseMissionSet::kResourceName);
    if (!set) return;  // the loader has logged why
    for (size_t i = 0; i < set->missions.size(); ++i)
        Resources::RegisterPrefab(ChaseMissionSet::kPrefabPrefix + std::to_string(i),
                                  [set, i](Engine& engine) { return BuildChaseMission(engine, *set, i); });
}

}  // namespace gx::content
