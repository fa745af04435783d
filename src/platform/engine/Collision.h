#pragma once

#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace gx {

class Collider;
class GameObject;

struct ContactPoint {
    Vector3 point;
    Vector3 normal;
};

// What a component hears when its object touches another; buffered during the physics step and
// delivered after it.
struct Collision {
    Ref<Collider> collider;      // the other collider
    Ref<GameObject> gameObject;  // the other object
    Vector3 relativeVelocity;
    std::vector<ContactPoint> contacts;
};

}  // namespace gx
