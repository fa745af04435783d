/*
 * Finds the showroom camera on creation and passes drag movement to it; without a camera, drags do
 * nothing.
 */
#include "game/widgets/GX_UIMobileDrag.h"

#include "game/vehicles/GX_ShowroomCamera.h"
#include "platform/engine/Engine.h"

namespace gx {

void GX_UIMobileDrag::OnCreate() { camera_ = engine().FindObjectOfType<GX_ShowroomCamera>(true); }

void GX_UIMobileDrag::OnDrag(Vector2 delta) {
    if (GX_ShowroomCamera* camera = camera_.get()) camera->OnDrag(delta);
}

}  // namespace gx
