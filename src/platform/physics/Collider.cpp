/*
 * Ties a collider component to the physics world: enabling registers it, while disabling,
 * destroying or destructing takes it out. The setters store their value and ask for a rebuild
 * through Refresh, which does nothing while world_ is null. PhysicsWorld sets and clears world_
 * and record_ together.
 */
#include "platform/physics/Collider.h"

#include <btBulletCollisionCommon.h>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/PhysicsRecords.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace gx {

Collider::~Collider() {
    // RemoveCollider clears world_, so this does nothing when OnDisable or OnDestroy has already
    // run it.
    if (world_) world_->RemoveCollider(*this);
}

void Collider::OnEnable() { engine().System<PhysicsWorld>().AddCollider(*this); }

void Collider::OnDisable() {
    if (world_) world_->RemoveCollider(*this);
}

void Collider::OnDestroy() {
    if (world_) world_->RemoveCollider(*this);
}

void Collider::Refresh() {
    if (world_) world_->ColliderChanged(*this);
}

void Collider::SetTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    Refresh();
}

void Collider::SetCenter(Vector3 center) {
    center_ = center;
    Refresh();
}

void Collider::SetFriction(float friction) {
    friction_ = std::max(0.f, friction);
    Refresh();
}

void Collider::SetBounciness(float bounciness) {
    bounciness_ = Clamp01(bounciness);
    Refresh();
}

Rigidbody* Collider::attachedRigidbody() const {
    // The record's body is null for a static collider and until the world has placed this one.
    return record_ && record_->body ? record_->body->rigidbody : nullptr;
}

int Collider::layer() const { return gameObject().layer(); }

}  // namespace gx
