/*
 * Builds Bullet capsules and their volumes from a radius, a full height and an axis. Both go
 * through Scaled, so the shape and its mass weight use the same clamped dimensions, and the
 * setters call Refresh to have the shape built again.
 */
#include "platform/physics/CapsuleCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

namespace gx {
namespace {

// Radius scales with the larger of the two cross axes, height with the capsule's own axis.
void Scaled(Vector3 scale, CapsuleCollider::Axis axis, float radius, float height, float& r, float& h) {
    float s[3] = {std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
    int a = static_cast<int>(axis);
    // The modulo picks the two other axes: for Y (1) they are 2 and 0.
    r = std::max(0.005f, std::fabs(radius) * std::max(s[(a + 1) % 3], s[(a + 2) % 3]));
    // At least as long as its two caps, so the cylinder part cannot go negative: height 1 with
    // radius 0.8 becomes 1.6, a sphere.
    h = std::max(2 * r, std::fabs(height) * s[a]);
}

}  // namespace

void CapsuleCollider::SetRadius(float radius) {
    radius_ = radius;
    Refresh();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = height;
    Refresh();
}

void CapsuleCollider::SetDirection(Axis direction) {
    direction_ = direction;
    Refresh();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(Vector3 scale) const {
    float r, h;
    Scaled(scale, direction_, radius_, height_, r, h);
    // Bullet's capsule height leaves out the caps: r 0.5 and h 2 give 1.
    float cylinder = h - 2 * r;
    switch (direction_) {
        case Axis::X:
            return std::make_unique<btCapsuleShapeX>(r, cylinder);
        case Axis::Z:
            return std::make_unique<btCapsuleShapeZ>(r, cylinder);
        default:
            return std::make_unique<btCapsuleShape>(r, cylinder);
    }
}

float CapsuleCollider::Volume(Vector3 scale) const {
    float r, h;
    Scaled(scale, direction_, radius_, height_, r, h);
    return kPi * r * r * (h - 2 * r) + 4.f / 3.f * kPi * r * r * r;
}

}  // namespace gx
