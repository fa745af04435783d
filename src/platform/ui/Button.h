#pragma once

#include "platform/engine/Event.h"
#include "platform/ui/Selectable.h"

namespace gx {

class Button : public Selectable {
public:
    Event<> onClick;

    // What a tap, a click or a script step does: raises onClick when the button can be operated.
    // Returns whether it did.
    bool Press();
};

}  // namespace gx
