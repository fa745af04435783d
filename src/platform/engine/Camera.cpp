#include "platform/engine/Camera.h"

#include "platform/engine/Engine.h"

namespace gx {

Camera* Camera::main(Engine& engine) {
    Camera* best = nullptr;
    for (GameObject* o : engine.FindGameObjectsWithTag("MainCamera"))
        for (Camera* c : o->GetComponents<Camera>())
            if (c->isActiveAndEnabled() && (!best || c->depth > best->depth)) best = c;
    return best;
}

}  // namespace gx
