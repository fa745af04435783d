#include "game/widgets/DraggableUIElement.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace gx {

Vector2 CanvasPivot(const RectTransform& rect) {
    const Rect r = rect.GetCanvasRect();
    return {r.x + rect.pivot.x * r.width, r.y + rect.pivot.y * r.height};
}

Vector2 DraggableUIElement::CanvasPosition() const {
    const auto* rect = GetComponent<RectTransform>();
    return rect ? CanvasPivot(*rect) : Vector2{};
}

bool DraggableUIElement::MeasureFrame() {
    if (measured_) return true;
    const auto* frame = frameImage ? frameImage->GetComponent<RectTransform>() : nullptr;
    if (!frame) return false;
    const Rect r = frame->GetCanvasRect();
    halfExtents_ = {std::fabs(frame->pivot.x * r.width), std::fabs(frame->pivot.y * r.height)};
    measured_ = true;
    return true;
}

void DraggableUIElement::OnDrag(Vector2 delta) {
    auto* rect = GetComponent<RectTransform>();
    if (rect && MeasureFrame()) {
        const Vector2 frame = CanvasPivot(*frameImage->GetComponent<RectTransform>());
        const Vector2 from = CanvasPivot(*rect);
        const Vector2 to{std::clamp(from.x + delta.x, frame.x - halfExtents_.x, frame.x + halfExtents_.x),
                         std::clamp(from.y + delta.y, frame.y - halfExtents_.y, frame.y + halfExtents_.y)};
        rect->anchoredPosition = rect->anchoredPosition + (to - from);
    }
    OnDragging.Raise();
}

}  // namespace gx
