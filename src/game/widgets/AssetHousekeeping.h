#pragma once

#include "platform/engine/Component.h"

namespace gx {

// Frees, as a scene starts, the resources the last scene made and nobody uses any more.
class AssetHousekeeping : public Component {
protected:
    void OnFirstFrame() override;
};

}  // namespace gx
