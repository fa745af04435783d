#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/EngineSystem.h"
#include "platform/engine/Math.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/RaycastHit.h"

class btDiscreteDynamicsWorld;
class btCollisionObject;

namespace gx {

class Engine;
class Collider;
class Rigidbody;

// The physics simulation of one engine, on Bullet. Reached with engine.System<PhysicsWorld>().
//
// Each fixed step: moved transforms are pushed into the simulation, the world steps, dynamic
// bodies write their poses back to their transforms, and contacts are compared with the previous
// step into enter, stay and exit events. Those are buffered and delivered after the step
// (DispatchPhysicsEvents), to both sides, each side's Rigidbody object first and then the
// collider's own object if it differs; a side whose object is gone is skipped.
//
// Collision pairs need a dynamic body on one side; trigger pairs need a body (kinematic counts)
// on one side. Layers follow the collision matrix, for triggers and rays too.
//
// Collision::relativeVelocity is the receiving side's velocity minus the other side's at the
// contact, taken before the step resolved the impact; contact normals point towards the receiver.
// When a collider is disabled its pairs end with an exit to the other side, as long as the disabled
// collider still exists; a destroyed collider's pairs end silently.
class PhysicsWorld : public EngineSystem {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;

    int Priority() const override { return -100; }
    void PhysicsStep(float fixedDeltaTime) override;
    void DispatchPhysicsEvents() override;

    Engine& engine() const { return engine_; }

    Vector3 gravity() const;
    void SetGravity(Vector3 gravity);

    // The collision matrix; all layers collide by default.
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    // The layers that `layer` collides with.
    uint32_t LayerCollisionMask(int layer) const;

    // The nearest hit along the ray within maxDistance; rays starting inside a shape do not hit it.
    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit,
                 uint32_t layerMask = LayerMask::kDefaultRaycastLayers,
                 QueryTriggers triggers = QueryTriggers::Ignore);
    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                 uint32_t layerMask = LayerMask::kDefaultRaycastLayers,
                 QueryTriggers triggers = QueryTriggers::Ignore);

    // Pushes registrations and moved transforms into the simulation now; each step does it first.
    void SyncTransforms();

    int bodyCount() const;
    int colliderCount() const;
    uint64_t stepCount() const { return steps_; }

    // ---- internal: used by the physics and vehicle components
    btDiscreteDynamicsWorld& bulletWorld();
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void ColliderChanged(Collider& collider);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void BodyChanged(Rigidbody& body);  // kinematic, mass, centre of mass
    // A ray for wheels: skips `exclude`, triggers and bodiless placeholders. Returns the collider hit.
    struct WheelRay {
        Vector3 point;
        Vector3 normal;
        float fraction = 1;
        const btCollisionObject* object = nullptr;
        Collider* collider = nullptr;
    };
    bool CastWheelRay(Vector3 from, Vector3 to, const btCollisionObject* exclude, uint32_t layerMask,
                      WheelRay& out);
    // The objects a car's wheel rays may hit in one step, found by one broadphase query around all
    // of them; each ray then tests those only (same hits, in the same order, as CastWheelRay).
    struct WheelRayCandidates {
        Vector3 min, max;
        uint64_t step = ~uint64_t{0};
        uint32_t layerMask = 0;
        const btCollisionObject* exclude = nullptr;
        std::vector<const btCollisionObject*> objects;
        bool Holds(Vector3 from, Vector3 to) const;
    };
    void GatherWheelRayCandidates(Vector3 min, Vector3 max, const btCollisionObject* exclude,
                                  uint32_t layerMask, WheelRayCandidates& out);
    bool CastWheelRay(Vector3 from, Vector3 to, const WheelRayCandidates& near, WheelRay& out);

    struct Impl;

private:
    Engine& engine_;
    std::unique_ptr<Impl> impl_;
    uint64_t steps_ = 0;
};

}  // namespace gx
