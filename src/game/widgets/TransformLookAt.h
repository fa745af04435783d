#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace gx {

// A sign that always reads correctly from the main camera: its front faces away from the camera.
class TransformLookAt : public Component {
protected:
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    Ref<GameObject> camera_;
};

}  // namespace gx
