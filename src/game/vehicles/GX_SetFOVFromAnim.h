#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace gx {

class Camera;

// On an animated camera rig: the animation moves this object's camera's field of view, and this
// copies it every frame to the target camera parented somewhere under the rig.
class GX_SetFOVFromAnim : public Component {
public:
    Ref<Camera> targetCamera;

protected:
    void OnEnable() override;
    void OnFrame() override;

private:
    Ref<Camera> own_;
};

}  // namespace gx
