#include "platform/camera/ChaseCamera.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace gx {
namespace {

// The share of the way to cover this frame for a damping rate: frame-rate independent.
float Follow(float damping, float dt) { return 1.f - std::exp(-std::max(damping, 0.f) * std::max(dt, 0.f)); }

}  // namespace

void ChaseCamera::SetTarget(GameObject* object) {
    target = object;
    placed_ = false;
}

bool ChaseCamera::WantedPose(Vector3& position, Quaternion& rotation) {
    GameObject* t = target.get();
    if (!t) return false;
    Vector3 forward = t->transform().forward();
    Vector3 level{forward.x, 0, forward.z};
    if (level.SqrMagnitude() > 1e-4f) heading_ = level.Normalized();
    Vector3 base = t->transform().position();
    Vector3 behind =
        std::isfinite(yawOffset) ? Quaternion::AngleAxis(yawOffset, Vector3::Up()) * heading_ : heading_;
    position = base - behind * distance + Vector3::Up() * height;
    Vector3 look = base + Vector3::Up() * lookHeight - position;
    rotation = Quaternion::LookRotation(look, Vector3::Up());
    return true;
}

void ChaseCamera::Snap() {
    Vector3 position;
    Quaternion rotation;
    if (!WantedPose(position, rotation)) return;
    transform().SetPositionAndRotation(position, rotation);
    appliedShake_ = {};
    placed_ = true;
}

void ChaseCamera::OnAfterFrame() {
    Vector3 position;
    Quaternion rotation;
    if (!WantedPose(position, rotation)) return;  // no target: stay where it is
    Transform& self = transform();
    Vector3 previous = self.position() - appliedShake_;
    if (!placed_ || Vector3::Distance(previous, position) > snapDistance) {
        self.SetPositionAndRotation(position, rotation);
        appliedShake_ = {};
        placed_ = true;
        return;
    }
    float dt = engine().time.deltaTime;
    Vector3 eased = Vector3::Lerp(previous, position, Follow(positionDamping, dt));
    // Always look at the target from where the camera now is, easing only how fast it turns.
    Vector3 look = target->transform().position() + Vector3::Up() * lookHeight - eased;
    Quaternion aim = look.SqrMagnitude() > 1e-6f ? Quaternion::LookRotation(look, Vector3::Up()) : rotation;
    Quaternion turned = Quaternion::Slerp(self.rotation(), aim, Follow(rotationDamping, dt));
    Vector3 shake = shakeOffset.SqrMagnitude() < 100 ? turned * shakeOffset : Vector3{};
    appliedShake_ = shake;
    self.SetPositionAndRotation(eased + shake, turned);
}

}  // namespace gx
