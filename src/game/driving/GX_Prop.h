#pragma once

#include "platform/engine/Component.h"

namespace gx {

// A loose physics prop: asleep until something hits it.
class GX_Prop : public Component {
protected:
    void OnFirstFrame() override;
};

}  // namespace gx
