/*
 * Builds a Bullet box from the local size and the world scale, and has it built again through
 * Refresh when the size changes.
 */
#include "platform/physics/BoxCollider.h"

#include <btBulletCollisionCommon.h>

#include <cmath>

#include "platform/physics/BulletMath.h"

namespace gx {

void BoxCollider::SetSize(Vector3 size) {
    size_ = size;
    Refresh();
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(Vector3 scale) const {
    // Bullet takes half extents: size 2 at scale 3 gives 3.
    Vector3 half = Vector3::Scale(size_, scale) * 0.5f;
    // Mirrored sizes turn positive, and a flat box keeps a thickness of 0.01.
    half = {std::max(std::fabs(half.x), 0.005f), std::max(std::fabs(half.y), 0.005f),
            std::max(std::fabs(half.z), 0.005f)};
    return std::make_unique<btBoxShape>(ToBt(half));
}

float BoxCollider::Volume(Vector3 scale) const {
    Vector3 s = Vector3::Scale(size_, scale);
    return std::fabs(s.x * s.y * s.z);
}

}  // namespace gx
