#pragma once

#include <cstdint>

// Internal bookkeeping of PhysicsWorld, shared by the physics components' implementation files.

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace gx {

class Collider;
class Rigidbody;
struct PhysicsBodyRecord;
struct PhysicsColliderRecord;

// User pointer of every collision object the world makes.
struct PhysicsObjectTag {
    enum class Kind : uint8_t { Body, Static, Trigger };
    Kind kind = Kind::Static;
    PhysicsBodyRecord* body = nullptr;          // Body: the body; Trigger: the body it follows, if any
    PhysicsColliderRecord* collider = nullptr;  // Static and Trigger
};

inline uint64_t PhysicsKey(ObjectId id) { return (uint64_t(id.index) << 32) | id.generation; }

struct PhysicsColliderRecord {
    Collider* collider = nullptr;
    uint64_t key = 0;
    size_t index = 0;  // position in the world's collider list
    std::unique_ptr<btCollisionShape> shape;
    Vector3 shapeScale;
    std::unique_ptr<btCollisionObject> object;  // static or trigger; null while part of a body
    PhysicsObjectTag tag;
    PhysicsBodyRecord* body = nullptr;  // the body it moves with
    int childIndex = -1;                // in the body's compound shape
    int layer = 0;
    bool isTrigger = false;
    bool dirty = true;  // placement or shape to be rebuilt at the next flush
    bool inWorld = false;
    Vector3 lastPosition;
    Quaternion lastRotation;
    uint64_t lastVersion = ~uint64_t{0};  // the transform's world version when last read
};

struct PhysicsBodyRecord {
    Rigidbody* rigidbody = nullptr;
    uint64_t key = 0;
    size_t index = 0;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btDefaultMotionState> motion;  // kinematic bodies only
    PhysicsObjectTag tag;
    std::vector<PhysicsColliderRecord*> solids;
    std::vector<PhysicsColliderRecord*> triggers;
    uint32_t layerBits = 0;
    uint32_t collidesWith = 0;
    Vector3 centerOfMass;  // in the object's rotation frame, world units
    bool dirty = true;
    bool inWorld = false;
    Vector3 lastPosition;
    Quaternion lastRotation;
    uint64_t lastVersion = ~uint64_t{0};  // the transform's world version when last read
    bool pendingMove = false;
    Vector3 movePosition;
    Quaternion moveRotation;
    bool awakeBefore = true;  // as the step began: Bullet refreshes no contacts of two resting sides
    // Before the step, for the impact velocity of new contacts.
    btVector3 preLinear{0, 0, 0};
    btVector3 preAngular{0, 0, 0};
    btVector3 preCenter{0, 0, 0};
};

}  // namespace gx
