#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace gx {

class Graphic;

// Base of the controls a player operates. Code may always set a control's value; a player (a tap, a
// click, a key or a script step) can act on it only while IsInteractable().
class Selectable : public Component {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;  // tinted by the presenter for the normal / pressed / disabled look

    // Interactable, object active, component enabled, and no enclosing CanvasGroup forbids it.
    bool IsInteractable() const;
};

}  // namespace gx
