/*
 * Raises the click event only while the inherited IsInteractable check passes.
 */
#include "platform/ui/Button.h"

namespace gx {

bool Button::Press() {
    if (!IsInteractable()) return false;
    onClick.Raise();
    return true;
}

}  // namespace gx
