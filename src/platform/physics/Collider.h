#pragma once

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

class btCollisionShape;

namespace gx {

class PhysicsWorld;
class Rigidbody;
struct PhysicsColliderRecord;

// Base of the collision shape components. A collider on an object with a Rigidbody, or below one,
// moves with that body; one without a body is static. A trigger reports overlaps (OnTrigger,
// OnTriggerStay, OnTriggerExit) and pushes nothing. The layer is the object's layer.
//
// Shape values are read when the collider is registered; after changing them at run time (or the
// object's scale), call Refresh().
class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    // Centre of the shape in the object's local space.
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 center);
    float friction() const { return friction_; }
    void SetFriction(float friction);
    float bounciness() const { return bounciness_; }
    void SetBounciness(float bounciness);

    // The body this collider moves with, or null when it is static or not registered.
    Rigidbody* attachedRigidbody() const;
    int layer() const;
    // Re-reads the shape values and the object's scale at the next step.
    void Refresh();

    // Internal: the Bullet shape for this collider at the given world scale.
    virtual std::unique_ptr<btCollisionShape> CreateShape(Vector3 scale) const = 0;
    // Internal: volume at the given scale, which weights the automatic centre of mass.
    virtual float Volume(Vector3 scale) const = 0;

protected:
    Collider() = default;
    explicit Collider(Vector3 center) : center_(center) {}
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;
    PhysicsColliderRecord* record_ = nullptr;
    Vector3 center_;
    float friction_ = 0.6f;
    float bounciness_ = 0.f;
    bool isTrigger_ = false;
};

}  // namespace gx
