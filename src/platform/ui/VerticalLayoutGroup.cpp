/*
 * Places the children in order with a running offset y, measured downward from the top edge.
 */
#include "platform/ui/VerticalLayoutGroup.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace gx {

void VerticalLayoutGroup::Rebuild() {
    float y = paddingTop;
    int placed = 0;
    for (Transform* child : transform().children()) {
        GameObject& o = child->gameObject();
        auto* rt = o.GetComponent<RectTransform>();
        if (!rt || !o.activeSelf() || o.destroying()) continue;
        // Spacing goes between placed children only, so skipped ones leave no gap.
        if (placed++ > 0) y += spacing;
        float height = rt->sizeDelta.y;
        rt->anchorMin = {0, 1};
        rt->anchorMax = {1, 1};
        rt->pivot = {0.5f, 1};
        rt->sizeDelta.x = -(paddingLeft + paddingRight);
        // With padding 10 left and 30 right, the width shrinks by 40 and the centre moves by -10,
        // which leaves exactly those margins.
        rt->anchoredPosition = {(paddingLeft - paddingRight) * 0.5f, -y};
        y += height;
    }
    if (!fitHeight) return;
    if (auto* self = GetComponent<RectTransform>()) {
        // Adjusting by the difference works whether or not the anchors stretch vertically.
        self->sizeDelta.y += y + paddingBottom - self->Size().y;
    }
}

}  // namespace gx
