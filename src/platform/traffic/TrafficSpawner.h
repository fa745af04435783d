#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/nav/RoadNetwork.h"

namespace gx {

class TrafficCar;

// The traffic system of a scene: before its first frame it puts `carCount` traffic cars, made from a
// prefab, on waypoints along the lanes, spread apart and away from the `keepClear` points (where the
// players start). The cars are its children, so deactivating the system parks them all.
class TrafficSpawner : public Component {
public:
    Ref<RoadNetwork> network;  // the scene's road network when left empty
    int carCount = 30;
    std::string prefabPath = "Traffic/Car";
    float minSpacing = 25;  // metres between two spawned cars
    std::vector<Vector3> keepClear;
    float keepClearRadius = 60;
    // At 0 or above the places follow this seed instead of the game's random source, so that every
    // client of an online room places the same cars in the same order.
    int placementSeed = -1;

    // Spawns the cars now (once; later calls do nothing) and returns how many were placed.
    int Spawn();
    const std::vector<Ref<TrafficCar>>& cars() const { return cars_; }

protected:
    void OnFirstFrame() override;

private:
    std::vector<int> Candidates(const RoadGraph& graph) const;

    bool spawned_ = false;
    std::vector<Ref<TrafficCar>> cars_;
};

}  // namespace gx
