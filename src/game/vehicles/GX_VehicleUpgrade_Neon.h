#pragma once

#include "platform/engine/Component.h"

namespace gx {

// Marks one neon underglow colour of a car's neon manager.
class GX_VehicleUpgrade_Neon : public Component {};

}  // namespace gx
