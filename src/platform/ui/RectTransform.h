#pragma once

#include <array>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/ui/Rect.h"

namespace gx {

// Places a UI element inside its parent's rectangle. Coordinates are UI units with y up.
//
// The anchors are fractions of the parent's rectangle; the element's rectangle is the anchor rectangle
// grown by `sizeDelta`, placed so that its `pivot` sits `anchoredPosition` away from the anchors'
// reference point. The object's Transform still applies on top: its local x/y offset the element, its
// local scale and rotation turn and scale it about the pivot. An object without a RectTransform inside
// a UI tree fills its parent.
class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100, 100};

    // This element's rectangle relative to the lower-left corner of a parent of `parentSize`, before
    // the Transform's offset, scale and rotation.
    Rect ComputeRect(Vector2 parentSize) const;

    // Anchors and pivot at one point of the parent (a corner, an edge middle, the centre).
    void SetAnchorPoint(Vector2 point);

    // The size of this element's rectangle on a canvas of `canvasSize` (the canvas's own size when
    // left out).
    Vector2 Size(Vector2 canvasSize) const;
    Vector2 Size() const;

    // The corners on a canvas of `canvasSize` with every Transform on the way applied: lower left,
    // upper left, upper right, lower right.
    std::array<Vector2, 4> GetCanvasCorners(Vector2 canvasSize) const;
    // The bounds of those corners.
    Rect GetCanvasRect(Vector2 canvasSize) const;
    Rect GetCanvasRect() const;

    // The size of the canvas this element lives on (the reference resolution when there is none).
    Vector2 CanvasSize() const;
};

}  // namespace gx
