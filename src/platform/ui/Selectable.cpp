#include "platform/ui/Selectable.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"

namespace gx {

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::AllowsInteraction(gameObject()) &&
           !Canvas::ModalOver(gameObject());
}

}  // namespace gx
