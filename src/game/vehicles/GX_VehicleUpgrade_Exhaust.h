#pragma once

#include "platform/engine/Component.h"

namespace gx {

// Marks one selectable exhaust; its object's name is its stored key.
class GX_VehicleUpgrade_Exhaust : public Component {};

}  // namespace gx
