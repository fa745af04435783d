/*
 * Puts a component's settings and motion requests onto a Bullet body held in record_. Enabling
 * registers it with the engine's PhysicsWorld; disabling, destroying or deleting it takes it out
 * again. Property setters store the value first and then report the change to the world, so they
 * also work before registration. While record_ is null, reads fall back to stored fields or the
 * transform, moves go straight to the transform, and forces are dropped.
 */
#include "platform/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsRecords.h"
#include "platform/physics/PhysicsWorld.h"

namespace gx {

Rigidbody::~Rigidbody() {
    if (world_) world_->RemoveBody(*this);
}

void Rigidbody::OnEnable() { engine().System<PhysicsWorld>().AddBody(*this); }

void Rigidbody::OnDisable() {
    if (world_) world_->RemoveBody(*this);
}

void Rigidbody::OnDestroy() {
    if (world_) world_->RemoveBody(*this);
}

btRigidBody* Rigidbody::bulletBody() const { return record_ ? record_->body.get() : nullptr; }

// The floor keeps the mass above zero, because Bullet treats a zero-mass body as static.
// SetMass(0) therefore stores 0.0001.
void Rigidbody::SetMass(float mass) {
    mass_ = std::max(mass, 1e-4f);
    if (world_) world_->BodyChanged(*this);
}

void Rigidbody::SetKinematic(bool kinematic) {
    if (isKinematic_ == kinematic) return;
    isKinematic_ = kinematic;
    if (world_) world_->BodyChanged(*this);
}

void Rigidbody::SetCenterOfMass(Vector3 local) {
    hasCustomCenter_ = true;
    customCenter_ = local;
    if (world_) world_->BodyChanged(*this);
}

void Rigidbody::ResetCenterOfMass() {
    hasCustomCenter_ = false;
    if (world_) world_->BodyChanged(*this);
}

void Rigidbody::ApplyMaterial() {
    if (world_) world_->BodyChanged(*this);
}

void Rigidbody::SetUseGravity(bool useGravity) {
    useGravity_ = useGravity;
    ApplyMaterial();
}

void Rigidbody::SetDrag(float drag) {
    drag_ = std::max(0.f, drag);
    ApplyMaterial();
}

void Rigidbody::SetAngularDrag(float angularDrag) {
    angularDrag_ = std::max(0.f, angularDrag);
    ApplyMaterial();
}

void Rigidbody::SetConstraints(uint32_t constraints) {
    constraints_ = constraints;
    ApplyMaterial();
}

void Rigidbody::SetContinuousCollision(bool continuous) {
    continuous_ = continuous;
    ApplyMaterial();
}

void Rigidbody::SetSleepAllowed(bool allowed) {
    sleepAllowed_ = allowed;
    ApplyMaterial();
}

Vector3 Rigidbody::velocity() const {
    return record_ ? FromBt(record_->body->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(Vector3 v) {
    velocity_ = v;
    if (!record_ || isKinematic_) return;
    // Bullet does not apply the linear factor when a velocity is set directly, so it is multiplied
    // in here. With factor (1, 0, 1), a request of (3, 4, 0) gives the body (3, 0, 0), while
    // velocity_ keeps the full request.
    record_->body->setLinearVelocity(ToBt(v) * record_->body->getLinearFactor());
    // A sleeping body is not integrated, so without waking it the new velocity would move nothing.
    record_->body->activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
    return record_ ? FromBt(record_->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vector3 w) {
    angularVelocity_ = w;
    if (!record_ || isKinematic_) return;
    record_->body->setAngularVelocity(ToBt(w) * record_->body->getAngularFactor());
    record_->body->activate(true);
}

Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint) const {
    if (!record_) return velocity_ + Vector3::Cross(angularVelocity_, worldPoint - transform().position());
    const btRigidBody& b = *record_->body;
    // Despite its name, the Bullet call takes an offset from the centre of mass in world axes and
    // returns v + w x r. The fallback above pivots on the transform's position instead.
    return FromBt(b.getVelocityInLocalPoint(ToBt(worldPoint) - b.getCenterOfMassPosition()));
}

Vector3 Rigidbody::centerOfMass() const {
    // These two getters call each other, but never in a loop: with a record the world value comes
    // from the body, without one the local value comes from the fields.
    if (record_) return transform().InverseTransformPoint(worldCenterOfMass());
    return hasCustomCenter_ ? customCenter_ : Vector3{};
}

Vector3 Rigidbody::worldCenterOfMass() const {
    if (record_) return FromBt(record_->body->getCenterOfMassPosition());
    return transform().TransformPoint(centerOfMass());
}

Vector3 Rigidbody::position() const {
    if (!record_) return transform().position();
    const btTransform& xf = record_->body->getWorldTransform();
    // Bullet's origin is the centre of mass, so the rotated local offset is taken off to get the
    // object's own position. Unrotated, with an origin of (0, 5, 0) and a centre of (0, 1, 0), the
    // result is (0, 4, 0).
    return FromBt(xf.getOrigin()) - FromBt(xf.getRotation()) * record_->centerOfMass;
}

Quaternion Rigidbody::rotation() const {
    return record_ ? FromBt(record_->body->getWorldTransform().getRotation()) : transform().rotation();
}

void Rigidbody::MovePosition(Vector3 p) {
    if (!record_) {
        transform().SetPosition(p);
        return;
    }
    // The first request fills in the other half of the pose from the body. A later MoveRotation
    // then finds pendingMove set and leaves this position alone, so the two calls combine in
    // either order.
    if (!record_->pendingMove) record_->moveRotation = rotation();
    record_->pendingMove = true;
    record_->movePosition = p;
}

void Rigidbody::MoveRotation(Quaternion q) {
    if (!record_) {
        transform().SetRotation(q);
        return;
    }
    if (!record_->pendingMove) record_->movePosition = position();
    record_->pendingMove = true;
    record_->moveRotation = q.Normalized();
}

void Rigidbody::AddForce(Vector3 f, ForceMode mode) {
    if (!record_ || isKinematic_) return;
    btRigidBody& b = *record_->body;
    switch (mode) {
        case ForceMode::Force:
            b.applyCentralForce(ToBt(f));
            break;
        case ForceMode::Acceleration:
            // Multiplying by the mass cancels Bullet's division by it: an acceleration of 3 on
            // mass 2 becomes force 6. Forces add up until the world steps, while impulses change
            // the velocity at once.
            b.applyCentralForce(ToBt(f * mass_));
            break;
        case ForceMode::Impulse:
            b.applyCentralImpulse(ToBt(f));
            break;
        case ForceMode::VelocityChange:
            b.applyCentralImpulse(ToBt(f * mass_));
            break;
    }
    b.activate(true);
}

void Rigidbody::AddRelativeForce(Vector3 localForce, ForceMode mode) {
    AddForce(rotation() * localForce, mode);
}

void Rigidbody::AddTorque(Vector3 t, ForceMode mode) {
    if (!record_ || isKinematic_) return;
    btRigidBody& b = *record_->body;
    switch (mode) {
        case ForceMode::Force:
            b.applyTorque(ToBt(t));
            break;
        case ForceMode::Impulse:
            b.applyTorqueImpulse(ToBt(t));
            break;
        // Acceleration and velocity change ignore the inertia, as their names say.
        case ForceMode::Acceleration:
            // Adds one fixed step's worth of speed immediately, so lasting acceleration needs a
            // call every step. At a step of 0.02, a value of 10 adds 0.2 rad/s on axes with factor
            // 1.
            b.setAngularVelocity(b.getAngularVelocity() +
                                 ToBt(t) * engine().time.fixedDeltaTime * b.getAngularFactor());
            break;
        case ForceMode::VelocityChange:
            b.setAngularVelocity(b.getAngularVelocity() + ToBt(t) * b.getAngularFactor());
            break;
    }
    b.activate(true);
}

void Rigidbody::AddForceAtPosition(Vector3 f, Vector3 worldPosition, ForceMode mode) {
    if (!record_ || isKinematic_) return;
    btRigidBody& b = *record_->body;
    // Bullet expects the lever arm from the centre of mass, in world axes. The mass-independent
    // modes below scale by mass only, so the resulting spin still depends on the inertia.
    btVector3 rel = ToBt(worldPosition) - b.getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force:
            b.applyForce(ToBt(f), rel);
            break;
        case ForceMode::Acceleration:
            b.applyForce(ToBt(f * mass_), rel);
            break;
        case ForceMode::Impulse:
            b.applyImpulse(ToBt(f), rel);
            break;
        case ForceMode::VelocityChange:
            b.applyImpulse(ToBt(f * mass_), rel);
            break;
    }
    b.activate(true);
}

void Rigidbody::Sleep() {
    if (!record_ || !sleepAllowed_ || isKinematic_) return;
    // Both velocities are cleared first, so that waking the body later does not resume its old
    // motion.
    record_->body->setLinearVelocity(btVector3(0, 0, 0));
    record_->body->setAngularVelocity(btVector3(0, 0, 0));
    record_->body->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (record_) record_->body->activate(true);
}

bool Rigidbody::IsSleeping() const {
    return record_ && record_->body->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace gx
