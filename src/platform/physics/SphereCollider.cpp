/*
 * Turns the radius and the object's scale into a Bullet sphere and a volume; signs are dropped, so
 * a mirrored object gets the same result.
 */
#include "platform/physics/SphereCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

namespace gx {
namespace {
float MaxAxis(Vector3 s) { return std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}); }
}  // namespace

void SphereCollider::SetRadius(float radius) {
    radius_ = radius;
    Refresh();
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(Vector3 scale) const {
    // The floor applies to the shape alone: radius 0 gives a 0.005 sphere but a Volume of 0.
    return std::make_unique<btSphereShape>(std::max(0.005f, std::fabs(radius_) * MaxAxis(scale)));
}

float SphereCollider::Volume(Vector3 scale) const {
    float r = std::fabs(radius_) * MaxAxis(scale);
    return 4.f / 3.f * kPi * r * r * r;
}

}  // namespace gx
