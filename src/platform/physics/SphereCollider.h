#pragma once

#include "platform/physics/Collider.h"

namespace gx {

// A sphere around the centre; the largest axis of the object's scale scales the radius.
class SphereCollider : public Collider {
public:
    SphereCollider() = default;
    explicit SphereCollider(float radius, Vector3 center = {}) : Collider(center), radius_(radius) {}

    float radius() const { return radius_; }
    void SetRadius(float radius);

    std::unique_ptr<btCollisionShape> CreateShape(Vector3 scale) const override;
    float Volume(Vector3 scale) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace gx
