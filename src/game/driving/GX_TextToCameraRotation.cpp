/*
 * Copies the main camera's rotation each frame, and leaves the object as it is while there is no
 * main camera.
 */
#include "game/driving/GX_TextToCameraRotation.h"

#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"

namespace gx {

void GX_TextToCameraRotation::OnFrame() {
    if (Camera* camera = Camera::main(engine())) transform().SetRotation(camera->transform().rotation());
}

}  // namespace gx
