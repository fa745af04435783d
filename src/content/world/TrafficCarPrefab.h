#pragma once

#include <vector>

#include "platform/engine/Material.h"

namespace gx::content {

inline constexpr const char* kTrafficCarPrefab = "Traffic/Car";

// The shared materials and driving values of the traffic cars; each car gets one of the body paints.
struct TrafficCarLook {
    std::vector<MaterialPtr> bodies;
    MaterialPtr glass;
    MaterialPtr tyre;
    float maxSpeed = 11;
};

// Registers the "Traffic/Car" prefab: a small car body with a kinematic rigid body and a box collider
// on the traffic layer, driven by a TrafficCar. Registering again replaces the previous look.
void RegisterTrafficCarPrefab(const TrafficCarLook& look);

}  // namespace gx::content
