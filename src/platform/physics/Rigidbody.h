#pragma once

#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

class btRigidBody;

namespace gx {

class PhysicsWorld;
struct PhysicsBodyRecord;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Axes a body may not move or turn along (world axes), combined as bit flags.
namespace RigidbodyConstraints {
inline constexpr uint32_t None = 0;
inline constexpr uint32_t FreezePositionX = 1u << 1;
inline constexpr uint32_t FreezePositionY = 1u << 2;
inline constexpr uint32_t FreezePositionZ = 1u << 3;
inline constexpr uint32_t FreezeRotationX = 1u << 4;
inline constexpr uint32_t FreezeRotationY = 1u << 5;
inline constexpr uint32_t FreezeRotationZ = 1u << 6;
inline constexpr uint32_t FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ;
inline constexpr uint32_t FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ;
inline constexpr uint32_t FreezeAll = FreezePosition | FreezeRotation;
}  // namespace RigidbodyConstraints

// Puts its object under the physics simulation. The colliders on the object and below it (down to
// the next Rigidbody) make up its shape. A kinematic body is moved by its transform or by
// MovePosition/MoveRotation and pushes dynamic bodies without being pushed.
//
// Setters work at any time; values set before the body is registered apply when it is.
class Rigidbody : public Component {
public:
    Rigidbody() = default;
    explicit Rigidbody(float mass) : mass_(mass) {}
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void SetMass(float mass);
    bool isKinematic() const { return isKinematic_; }
    void SetKinematic(bool kinematic);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool useGravity);
    // Damping of linear and angular velocity, per second (0 none).
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float angularDrag);
    uint32_t constraints() const { return constraints_; }
    void SetConstraints(uint32_t constraints);
    // Sweeps fast bodies so they cannot pass through thin walls in one step.
    bool continuousCollision() const { return continuous_; }
    void SetContinuousCollision(bool continuous);
    // A body that may sleep stops simulating when it comes to rest, until something touches it.
    bool sleepAllowed() const { return sleepAllowed_; }
    void SetSleepAllowed(bool allowed);

    // World-space velocities; angular in radians per second.
    Vector3 velocity() const;
    void SetVelocity(Vector3 velocity);
    Vector3 angularVelocity() const;
    void SetAngularVelocity(Vector3 angularVelocity);
    Vector3 GetPointVelocity(Vector3 worldPoint) const;

    // Centre of mass in the object's local space: by default the volume-weighted centre of the
    // colliders; a set value stays until ResetCenterOfMass().
    Vector3 centerOfMass() const;
    void SetCenterOfMass(Vector3 local);
    void ResetCenterOfMass();
    Vector3 worldCenterOfMass() const;

    // Pose of the body's object as the simulation has it.
    Vector3 position() const;
    Quaternion rotation() const;
    // Kinematic: moves there during the next step (pushing what is in the way). Dynamic: teleports.
    void MovePosition(Vector3 position);
    void MoveRotation(Quaternion rotation);

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vector3 localForce, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vector3 force, Vector3 worldPosition, ForceMode mode = ForceMode::Force);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    // Internal: the simulated body, null while not registered.
    btRigidBody* bulletBody() const;
    PhysicsWorld* world() const { return world_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    void ApplyMaterial();

    PhysicsWorld* world_ = nullptr;
    PhysicsBodyRecord* record_ = nullptr;
    float mass_ = 1.f;
    float drag_ = 0.f;
    float angularDrag_ = 0.05f;
    uint32_t constraints_ = RigidbodyConstraints::None;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    bool continuous_ = false;
    bool sleepAllowed_ = true;
    bool hasCustomCenter_ = false;
    Vector3 customCenter_;
    // Held while not registered.
    Vector3 velocity_;
    Vector3 angularVelocity_;
};

}  // namespace gx
