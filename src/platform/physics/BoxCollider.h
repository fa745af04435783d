#pragma once

#include "platform/physics/Collider.h"

namespace gx {

// A box of `size` (full extents, local units) around the centre.
class BoxCollider : public Collider {
public:
    BoxCollider() = default;
    explicit BoxCollider(Vector3 size, Vector3 center = {}) : Collider(center), size_(size) {}

    Vector3 size() const { return size_; }
    void SetSize(Vector3 size);

    std::unique_ptr<btCollisionShape> CreateShape(Vector3 scale) const override;
    float Volume(Vector3 scale) const override;

private:
    Vector3 size_ = Vector3::One();
};

}  // namespace gx
