#include "platform/ui/ScrollRect.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace gx {

// How far the content reaches past the viewport on each axis, and how far the content's lower-left
// corner sits below and left of the viewport's.
bool ScrollRect::Extents(float& hiddenX, float& hiddenY, Vector2& offset) const {
    RectTransform* c = content.get();
    if (!c) return false;
    const RectTransform* view = viewport.get() ? viewport.get() : GetComponent<RectTransform>();
    Vector2 canvas = c->CanvasSize();
    Rect contentRect = c->GetCanvasRect(canvas);
    Rect viewRect = view ? view->GetCanvasRect(canvas) : Rect{0, 0, canvas.x, canvas.y};
    hiddenX = contentRect.width - viewRect.width;
    hiddenY = contentRect.height - viewRect.height;
    offset = viewRect.min() - contentRect.min();
    return true;
}

Vector2 ScrollRect::normalizedPosition() const {
    float hx = 0, hy = 0;
    Vector2 off;
    if (!Extents(hx, hy, off)) return {};
    return {hx > 0 ? Clamp01(off.x / hx) : 0.f, hy > 0 ? Clamp01(off.y / hy) : 0.f};
}

void ScrollRect::SetNormalizedPosition(Vector2 position) {
    float hx = 0, hy = 0;
    Vector2 off;
    if (!Extents(hx, hy, off)) return;
    Vector2 before = normalizedPosition();
    RectTransform& c = *content;
    // Moving the content by d moves its corner by d, so the offset shrinks by d.
    if (hx > 0) c.anchoredPosition.x += off.x - Clamp01(position.x) * hx;
    if (hy > 0) c.anchoredPosition.y += off.y - Clamp01(position.y) * hy;
    Vector2 after = normalizedPosition();
    if (!(after == before)) onValueChanged.Raise(after);
}

bool ScrollRect::ScrollBy(Vector2 delta) {
    if (!IsInteractable()) return false;
    float hx = 0, hy = 0;
    Vector2 off;
    if (!Extents(hx, hy, off)) return false;
    Vector2 target = normalizedPosition();
    if (horizontal && hx > 0) target.x = (off.x - delta.x) / hx;
    if (vertical && hy > 0) target.y = (off.y - delta.y) / hy;
    SetNormalizedPosition(target);
    return true;
}

}  // namespace gx
