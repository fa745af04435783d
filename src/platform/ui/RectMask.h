#pragma once

#include "platform/engine/Component.h"

namespace gx {

// Cuts the element's children to its rectangle on screen while enabled (a window onto a larger layer).
// The cut is the rectangle's bounds on screen, so a mask should not itself be rotated.
class RectMask : public Component {};

}  // namespace gx
