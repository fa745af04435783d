/*
 * Picks the main camera and projects world points into a camera's view by perspective division,
 * without applying the clip planes.
 */
#include "platform/engine/Camera.h"

#include <cmath>

#include "platform/engine/Engine.h"

namespace gx {

Camera* Camera::main(Engine& engine) {
    Camera* best = nullptr;
    for (GameObject* o : engine.FindGameObjectsWithTag("MainCamera"))
        for (Camera* c : o->GetComponents<Camera>())
            if (c->isActiveAndEnabled() && (!best || c->depth > best->depth)) best = c;
    return best;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world, float aspect) const {
    Vector3 local = transform().rotation().Inverse() * (world - transform().position());
    float depth = local.z;
    // Keeps the divisions below finite for a point level with the camera.
    if (std::fabs(depth) < 1e-6f) depth = 1e-6f;
    // Half the view's height at distance 1: about 0.577 for 60 degrees.
    float halfHeight = std::tan(fieldOfView * 0.5f * 3.14159265f / 180.f);
    float halfWidth = halfHeight * (aspect > 0 ? aspect : 1.f);
    return {0.5f + 0.5f * local.x / (depth * halfWidth), 0.5f + 0.5f * local.y / (depth * halfHeight),
            local.z};
}

}  // namespace gx
