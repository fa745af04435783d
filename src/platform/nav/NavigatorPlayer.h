#pragma once

#include "platform/engine/Component.h"

namespace gx {

// Marks the car the road route navigator and the minimap follow: the local player's.
class NavigatorPlayer : public Component {};

}  // namespace gx
