/*
 * Applies the enclosing groups' alpha to a copy, leaving the stored colour unchanged.
 */
#include "platform/ui/Graphic.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/CanvasGroup.h"

namespace gx {

Color Graphic::DrawColor() const {
    Color c = color;
    c.a *= CanvasGroup::EffectiveAlpha(gameObject());
    return c;
}

}  // namespace gx
