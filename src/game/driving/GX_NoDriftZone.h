#pragma once

#include "platform/engine/Component.h"

namespace gx {

// Marks an area where drifting is not expected, with its speed limit.
class GX_NoDriftZone : public Component {
public:
    float speedLimit = 70;
};

}  // namespace gx
