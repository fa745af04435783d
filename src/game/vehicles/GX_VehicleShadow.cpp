#include "game/vehicles/GX_VehicleShadow.h"

#include <cmath>
#include <numbers>

#include "platform/engine/GameObject.h"
#include "platform/engine/Shape.h"
#include "platform/engine/Transform.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/WheelCollider.h"

namespace gx {

void GX_VehicleShadow::OnFirstFrame() {
    car = GetComponentInParent<VehicleController>();
    shadowRenderer = GetComponent<Shape>();
}

void GX_VehicleShadow::OnFrame() {
    VehicleController* c = car.get();
    if (!c) return;
    const Quaternion q = c->transform().rotation();
    if (Shape* r = shadowRenderer.get())
        r->SetEnabled(std::abs(q.z) <= kMaxTiltZ && std::abs(q.x) <= kMaxTiltX);
    if (WheelCollider* wheel = c->rearLeftWheelCollider.get())
        transform().SetPosition(wheel->transform().position() -
                                Vector3::Up() * (2 * wheel->suspensionDistance));
    const Vector3 forward = c->transform().forward();
    const float yaw = std::atan2(forward.x, forward.z) * 180.f / std::numbers::pi_v<float>;
    transform().SetRotation(Quaternion::Euler(pitch, yaw, 0));
    const Vector3 local = transform().localPosition();
    transform().SetLocalPosition({0, local.y - drop, 0});
}

}  // namespace gx
