#pragma once

#include "platform/engine/Component.h"

namespace gx {

// Marks another player's car, shown on the minimap with a guest icon.
class NavigatorGuest : public Component {};

}  // namespace gx
