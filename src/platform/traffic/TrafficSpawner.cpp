#include "platform/traffic/TrafficSpawner.h"

#include <algorithm>
#include <random>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/traffic/TrafficCar.h"

namespace gx {

namespace {

// Compares x and z only, so two waypoints above one another count as being at the same place.
float GroundDistance(Vector3 a, Vector3 b) { return Vector2::Distance({a.x, a.z}, {b.x, b.z}); }

}  // namespace

void TrafficSpawner::OnFirstFrame() { Spawn(); }

int TrafficSpawner::Spawn() {
    if (spawned_) return static_cast<int>(cars_.size());
    spawned_ = true;
    if (!network) network = RoadNetwork::Find(engine());
    if (!network || !network->graph) {
        Log::Warning("traffic spawner \"", name(), "\": no road network in the scene; no traffic");
        return 0;
    }
    const RoadGraph& graph = *network->graph;

    std::vector<int> candidates = Candidates(graph);
    // Shuffled by the game's random source, so a seeded run places the same cars.
    std::mt19937 placement(static_cast<uint32_t>(std::max(placementSeed, 0)));
    for (int i = static_cast<int>(candidates.size()) - 1; i > 0; --i) {
        int j = placementSeed >= 0 ? std::uniform_int_distribution<int>(0, i)(placement) : Random::Range(0, i + 1);
        std::swap(candidates[i], candidates[j]);
    }

    std::vector<Vector3> placed;
    for (int node : candidates) {
        if (static_cast<int>(cars_.size()) >= carCount) break;
        Vector3 p = graph.node(node).position;
        bool crowded = false;
        for (Vector3 q : placed) crowded = crowded || GroundDistance(p, q) < minSpacing;
        if (crowded) continue;

        GameObject* car = engine().Instantiate(prefabPath, &transform());
        if (!car) {
            Log::Error("traffic spawner \"", name(), "\": no prefab \"", prefabPath, "\"; no traffic");
            break;
        }
        TrafficCar* traffic = car->GetComponent<TrafficCar>();
        if (!traffic) traffic = car->AddComponent<TrafficCar>();
        traffic->network = network;
        if (!traffic->PlaceOnNode(node)) {
            engine().Destroy(car);
            continue;
        }
        placed.push_back(p);
        cars_.emplace_back(traffic);
    }
    if (static_cast<int>(cars_.size()) < carCount)
        Log::Warning("traffic spawner \"", name(), "\": room for ", cars_.size(), " of ", carCount, " cars");
    return static_cast<int>(cars_.size());
}

std::vector<int> TrafficSpawner::Candidates(const RoadGraph& graph) const {
    // Inside a lane (one way on), never on the turns of an intersection.
    std::vector<int> out;
    for (int i = 0; i < graph.nodeCount(); ++i) {
        const auto& n = graph.node(i);
        // The size test must come before out[0] is read. A lane's last waypoint drops out because
        // its edge leads to another lane.
        if (n.lane < 0 || n.out.size() != 1 || graph.node(n.out[0].to).lane != n.lane) continue;
        bool clear = true;
        for (Vector3 k : keepClear) clear = clear && GroundDistance(n.position, k) >= keepClearRadius;
        if (clear) out.push_back(i);
    }
    return out;
}

}  // namespace gx
