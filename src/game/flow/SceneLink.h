#pragma once

#include "platform/engine/Component.h"

namespace gx {

// A button's way to another scene, through the scene loader.
class SceneLink : public Component {
public:
    int sceneIndex = 0;
    void Open();
};

}  // namespace gx
