/*
 * Turns its object away from the main camera each frame, having looked the camera up once.
 */
#include "game/widgets/TransformLookAt.h"

#include "platform/engine/Engine.h"

namespace gx {

void TransformLookAt::OnFirstFrame() { camera_ = engine().FindWithTag("MainCamera"); }

void TransformLookAt::OnFrame() {
    GameObject* camera = camera_.get();
    if (!camera) return;
    Vector3 own = transform().position();
    // The target mirrors the camera through the object: own x 5 and camera x 2 give 8.
    transform().LookAt(own * 2.f - camera->transform().position());
}

}  // namespace gx
