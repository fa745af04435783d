#pragma once

#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Selectable.h"

namespace gx {

class RectTransform;

// Scrolls a content rectangle behind a viewport. The content never moves past its ends: a normalized
// position of (0, 0) shows its lower-left end, (1, 1) its upper-right (so y = 1 is the top of a list).
class ScrollRect : public Selectable {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // this object's own rectangle when unset
    bool horizontal = true;
    bool vertical = true;
    Event<Vector2> onValueChanged;

    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 position);
    // What a wheel, a drag or a script step does: moves the content by `delta` UI units on the
    // enabled axes, within its ends. False when the view cannot be operated or has no content.
    bool ScrollBy(Vector2 delta);

private:
    bool Extents(float& hiddenX, float& hiddenY, Vector2& offset) const;
};

}  // namespace gx
