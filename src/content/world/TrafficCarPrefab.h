#pragma once

#include <string>
#include <vector>

#include "content/vehicles/CarBodies.h"
#include "platform/engine/Material.h"

namespace gx::content {

inline constexpr const char* kTrafficCarPrefab = "Traffic/Car";

// The shared materials and driving values of the traffic cars; each car gets one of the body paints
// and, when there are any, one of the body shapes of the dealer's cars (else a plain box body).
struct TrafficCarLook {
    struct Body {
        std::string key;  // the mesh cache key of the shape
        VehicleDesign design;
        CarBodyShape shape;
    };
    std::vector<Body> shapes;
    std::vector<MaterialPtr> bodies;
    MaterialPtr glass;
    MaterialPtr tyre;
    float maxSpeed = 11;
};

// Registers the "Traffic/Car" prefab: a small car body with a kinematic rigid body and a box collider
// on the traffic layer, driven by a TrafficCar. Registering again replaces the previous look.
void RegisterTrafficCarPrefab(const TrafficCarLook& look);

}  // namespace gx::content
