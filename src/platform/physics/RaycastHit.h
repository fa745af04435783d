#pragma once

#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace gx {

class Collider;
class GameObject;
class Rigidbody;

enum class QueryTriggers { Ignore, Collide };

// What a ray met first.
struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;  // the body the collider moves with, if any

    // The object of the collider that was hit; null once it is gone.
    GameObject* gameObject() const;
};

}  // namespace gx
