#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace gx {

// Something the UI draws: a tinted element that may catch pointer clicks.
class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    // Drawn this frame: object active, component enabled.
    bool shown() const { return isActiveAndEnabled(); }
    // The colour as drawn: alpha multiplied by every enclosing CanvasGroup.
    Color DrawColor() const;
};

}  // namespace gx
