#pragma once

#include "platform/engine/Component.h"

namespace gx {

// Keeps a world-space text facing the viewer: the object takes the main camera's rotation.
class GX_TextToCameraRotation : public Component {
protected:
    void OnFrame() override;
};

}  // namespace gx
