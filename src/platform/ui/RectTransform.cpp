/*
 * Works out where an element lies on its canvas by walking its parent chain. LayoutOf reads an
 * object's anchors, RectOf turns them into a rectangle for a given parent size, and SizeOf
 * recurses upwards to find that size. GetCanvasCorners carries each corner through the parents
 * with ToParentRect until it meets the top canvas object or a root, and GetCanvasRect bounds the
 * result. Nothing is cached, so a call reflects the current anchors and transforms.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"

namespace gx {
namespace {

struct Layout {
    Vector2 anchorMin{0, 0}, anchorMax{1, 1}, pivot{0.5f, 0.5f}, anchoredPosition, sizeDelta;
};

// A plain object inside a UI tree stretches over its parent.
Layout LayoutOf(const GameObject& o) {
    Layout l;
    if (const auto* rt = o.GetComponent<RectTransform>()) {
        l.anchorMin = rt->anchorMin;
        l.anchorMax = rt->anchorMax;
        l.pivot = rt->pivot;
        l.anchoredPosition = rt->anchoredPosition;
        l.sizeDelta = rt->sizeDelta;
    }
    return l;
}

Rect RectOf(const Layout& l, Vector2 parentSize) {
    Vector2 aMin{l.anchorMin.x * parentSize.x, l.anchorMin.y * parentSize.y};
    Vector2 aMax{l.anchorMax.x * parentSize.x, l.anchorMax.y * parentSize.y};
    // With both anchors at one point the anchor span is zero and sizeDelta is the whole size.
    Vector2 size = aMax - aMin + l.sizeDelta;
    Vector2 pivotPos{aMin.x + (aMax.x - aMin.x) * l.pivot.x + l.anchoredPosition.x,
                     aMin.y + (aMax.y - aMin.y) * l.pivot.y + l.anchoredPosition.y};
    // In a 200x100 parent, centred anchors and pivot with sizeDelta 100x100 and no offset put the
    // pivot at (100, 50) and the rectangle at (50, 0).
    return {pivotPos.x - size.x * l.pivot.x, pivotPos.y - size.y * l.pivot.y, size.x, size.y};
}

// The object whose rectangle is the whole canvas: the outermost one with a Canvas. Null when there is
// none; the roots then sit on a canvas of their own.
const GameObject* TopOf(const GameObject& o) {
    const GameObject* top = nullptr;
    for (const Transform* t = &o.transform(); t; t = t->parent())
        if (t->gameObject().GetComponent<Canvas>()) top = &t->gameObject();
    return top;
}

Vector2 SizeOf(const GameObject& o, const GameObject* top, Vector2 canvasSize) {
    // The top canvas object takes the canvas size whatever its own anchors say, which also ends
    // the recursion.
    if (&o == top) return canvasSize;
    Transform* parent = o.transform().parent();
    Vector2 parentSize = parent ? SizeOf(parent->gameObject(), top, canvasSize) : canvasSize;
    // Local scale plays no part here; it enters only through ToParentRect.
    return RectOf(LayoutOf(o), parentSize).size();
}

// From `o`'s own frame (origin at its pivot) to its parent's rectangle frame (origin at the lower left).
Vector2 ToParentRect(const GameObject& o, Vector2 local, Vector2 parentSize) {
    Layout l = LayoutOf(o);
    Rect r = RectOf(l, parentSize);
    const Transform& t = o.transform();
    // `local` is measured from the pivot, so scaling and then rotating it here happens about the
    // pivot.
    Vector3 v = t.localRotation() * Vector3::Scale(t.localScale(), {local.x, local.y, 0});
    Vector3 offset = t.localPosition();
    return {r.x + r.width * l.pivot.x + v.x + offset.x, r.y + r.height * l.pivot.y + v.y + offset.y};
}

}  // namespace

Rect RectTransform::ComputeRect(Vector2 parentSize) const {
    return RectOf(LayoutOf(gameObject()), parentSize);
}

void RectTransform::SetAnchorPoint(Vector2 point) {
    anchorMin = point;
    anchorMax = point;
    pivot = point;
}

Vector2 RectTransform::CanvasSize() const {
    if (Canvas* c = Canvas::RootOf(gameObject())) return c->size();
    return Canvas::kDefaultResolution;
}

Vector2 RectTransform::Size(Vector2 canvasSize) const {
    return SizeOf(gameObject(), TopOf(gameObject()), canvasSize);
}

Vector2 RectTransform::Size() const { return Size(CanvasSize()); }

std::array<Vector2, 4> RectTransform::GetCanvasCorners(Vector2 canvasSize) const {
    const GameObject* top = TopOf(gameObject());
    // The top object is the canvas itself, so its own Transform and layout are ignored.
    if (&gameObject() == top)
        return {Vector2{0, 0}, Vector2{0, canvasSize.y}, canvasSize, Vector2{canvasSize.x, 0}};
    Vector2 size = Size(canvasSize);
    // Corners start relative to the pivot: size 100x100 with pivot (0.5, 0.5) runs from -50 to 50
    // on both axes.
    Vector2 lo{-size.x * pivot.x, -size.y * pivot.y};
    Vector2 hi{size.x * (1 - pivot.x), size.y * (1 - pivot.y)};
    std::array<Vector2, 4> corners{lo, Vector2{lo.x, hi.y}, hi, Vector2{hi.x, lo.y}};
    for (Vector2& p : corners) {
        // Up the chain: into the parent's rectangle frame, then to the parent's pivot frame.
        for (const GameObject* o = &gameObject(); o != top;) {
            Transform* parentT = o->transform().parent();
            if (!parentT) {
                // A root without a canvas above it is laid out directly on an area of canvasSize.
                p = ToParentRect(*o, p, canvasSize);
                break;
            }
            const GameObject& parent = parentT->gameObject();
            Vector2 parentSize = SizeOf(parent, top, canvasSize);
            p = ToParentRect(*o, p, parentSize);
            // The top object's rectangle frame is already the canvas frame, so the pivot shift
            // below must not be applied.
            if (&parent == top) break;
            Vector2 parentPivot = LayoutOf(parent).pivot;
            // ToParentRect expects a point measured from the object's pivot, so the origin moves
            // there from the lower left before the next step up.
            p = p - Vector2{parentSize.x * parentPivot.x, parentSize.y * parentPivot.y};
            o = &parent;
        }
    }
    return corners;
}

Rect RectTransform::GetCanvasRect(Vector2 canvasSize) const {
    auto c = GetCanvasCorners(canvasSize);
    // Rotation or negative scale can put any corner at an extreme, so all four are compared.
    float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
    for (const Vector2& p : c) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

Rect RectTransform::GetCanvasRect() const { return GetCanvasRect(CanvasSize()); }

}  // namespace gx
