#pragma once

#include "platform/physics/Collider.h"

namespace gx {

// A capsule along one local axis (0 x, 1 y, 2 z); `height` is the full length, caps included.
class CapsuleCollider : public Collider {
public:
    enum class Axis { X = 0, Y = 1, Z = 2 };

    CapsuleCollider() = default;
    CapsuleCollider(float radius, float height, Axis direction = Axis::Y, Vector3 center = {})
        : Collider(center), radius_(radius), height_(height), direction_(direction) {}

    float radius() const { return radius_; }
    float height() const { return height_; }
    Axis direction() const { return direction_; }
    void SetRadius(float radius);
    void SetHeight(float height);
    void SetDirection(Axis direction);

    std::unique_ptr<btCollisionShape> CreateShape(Vector3 scale) const override;
    float Volume(Vector3 scale) const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.f;
    Axis direction_ = Axis::Y;
};

}  // namespace gx
