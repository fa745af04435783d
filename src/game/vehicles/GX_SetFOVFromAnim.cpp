#include "game/vehicles/GX_SetFOVFromAnim.h"

#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace gx {

void GX_SetFOVFromAnim::OnEnable() { own_ = GetComponent<Camera>(); }

void GX_SetFOVFromAnim::OnFrame() {
    Camera* own = own_.get();
    Camera* target = targetCamera.get();
    // A camera outside the rig is not the animation's to drive.
    if (!own || !target || !target->transform().IsChildOf(transform())) return;
    target->fieldOfView = own->fieldOfView;
}

}  // namespace gx
