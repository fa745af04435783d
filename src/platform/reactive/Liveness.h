#pragma once

#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"

namespace gx {

// Whether an owner or target still counts: not freed, and not already marked for destruction (the
// engine frees marked objects only at the end of the frame; work tied to them stops at once).
bool IsLive(const Ref<Object>& object);

}  // namespace gx
