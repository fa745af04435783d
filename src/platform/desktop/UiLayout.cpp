#include "platform/desktop/UiLayout.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

namespace gx {
namespace {

Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    // Rectangles that do not meet give zero size instead of a negative one: spans 0 to 10 and 20
    // to 30 yield a width of 0, not -10.
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

// A scroll view cuts its content to its viewport (its own rectangle when it names none).
bool ClipsChildren(GameObject& o) {
    if (auto* view = o.GetComponent<ScrollRect>(); view && view->isActiveAndEnabled() && !view->viewport)
        return true;
    auto* rect = o.GetComponent<RectTransform>();
    if (!rect) return false;
    if (auto* mask = o.GetComponent<RectMask>(); mask && mask->isActiveAndEnabled()) return true;
    for (Transform* t = &o.transform(); t; t = t->parent()) {
        auto* view = t->gameObject().GetComponent<ScrollRect>();
        if (view && view->isActiveAndEnabled() && view->viewport.get() == rect) return true;
        if (t != &o.transform()) break;  // the view sits on the viewport itself or on its parent
    }
    return false;
}

}  // namespace

bool Affine2::Invert(Affine2& out) const {
    float det = a * d - b * c;
    // A zero scale on either axis flattens the plane to a line or point, which has no inverse;
    // `out` is then left untouched.
    if (std::fabs(det) < 1e-12f) return false;
    float inv = 1.f / det;
    out = {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
    return true;
}

Vector2 UiLayout::Node::ToScreen(Vector2 local) const {
    Vector2 c = localToCanvas.Apply(local);
    // Canvas y runs up and screen y runs down, hence the flip. With scale 2 and a screen 720 high,
    // canvas point (100, 50) lands on pixel (200, 620).
    return {c.x * canvasScale, screenSize.y - c.y * canvasScale};
}

std::array<Vector2, 4> UiLayout::Node::ScreenCorners() const {
    return {ToScreen({0, 0}), ToScreen({0, size.y}), ToScreen(size), ToScreen({size.x, 0})};
}

// The upright box round the four corners, which is larger than the rectangle itself when that is
// rotated: a 100 pixel square turned by 45 degrees gives about 141 each way.
Rect UiLayout::Node::ScreenBounds() const {
    auto c = ScreenCorners();
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vector2& p : c) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool UiLayout::Node::ToLocal(Vector2 pixel, Vector2& local) const {
    if (canvasScale <= 0) return false;
    Affine2 inverse;
    if (!localToCanvas.Invert(inverse)) return false;
    local = inverse.Apply({pixel.x / canvasScale, (screenSize.y - pixel.y) / canvasScale});
    return true;
}

bool UiLayout::Node::Contains(Vector2 pixel) const {
    if (clipped && !clip.Contains(pixel)) return false;
    Vector2 local;
    if (!ToLocal(pixel, local)) return false;
    return local.x >= 0 && local.y >= 0 && local.x <= size.x && local.y <= size.y;
}

const std::vector<Canvas*>& UiLayout::AllCanvases(Engine& engine) {
    if (canvasesOf_ != &engine || canvasesVersion_ != engine.structureVersion()) {
        canvases_ = engine.FindObjectsOfType<Canvas>(true);
        canvasesOf_ = &engine;
        canvasesVersion_ = engine.structureVersion();
    }
    return canvases_;
}

void UiLayout::Build(Engine& engine, Vector2 screenSize) {
    nodes_.clear();
    std::vector<Canvas*> canvases;
    for (Canvas* c : AllCanvases(engine))
        if (c->isActiveAndEnabled() && Canvas::RootOf(c->gameObject()) == c) canvases.push_back(c);
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    for (Canvas* canvas : canvases)
        Visit(canvas->gameObject(), *canvas, Affine2{}, canvas->size(), 0,
              Rect(0, 0, screenSize.x, screenSize.y), false);
}

void UiLayout::Visit(GameObject& o, Canvas& canvas, const Affine2& rectToCanvas, Vector2 size, int depth,
                     Rect clip, bool clipped) {
    Node node;
    node.object = &o;
    node.canvas = &canvas;
    node.depth = depth;
    node.size = size;
    node.localToCanvas = rectToCanvas;
    node.canvasScale = canvas.ScaleFactor();
    node.screenSize = canvas.screenSize;
    node.clip = clip;
    node.clipped = clipped;
    nodes_.push_back(node);
    // The node was stored with the clip it inherited, so a mask narrows its children but not
    // itself. `clip` is this call's own copy, which keeps siblings unaffected.
    if (ClipsChildren(o)) {
        clip = Intersect(clip, node.ScreenBounds());
        clipped = true;
    }
    for (Transform* childTransform : o.transform().children()) {
        GameObject& child = childTransform->gameObject();
        if (!child.activeSelf() || child.destroying()) continue;
        auto* rect = child.GetComponent<RectTransform>();
        Rect r =
            rect ? rect->ComputeRect(size) : Rect(0, 0, size.x, size.y);  // plain objects fill the parent
        Vector2 pivot = rect ? rect->pivot : Vector2{0.5f, 0.5f};
        const Transform& t = child.transform();
        Vector3 offset = t.localPosition();
        // Only x and y of the rotated axes are used, so a turn out of the canvas plane shows as
        // foreshortening: 60 degrees about y halves the width.
        Vector3 ex = t.localRotation() * Vector3{t.localScale().x, 0, 0};
        Vector3 ey = t.localRotation() * Vector3{0, t.localScale().y, 0};
        Affine2 pivotToParent{
            ex.x, ex.y, ey.x, ey.y, r.x + r.width * pivot.x + offset.x, r.y + r.height * pivot.y + offset.y};
        Affine2 childToPivot = Affine2::Translate({-r.width * pivot.x, -r.height * pivot.y});
        // Read right to left: move the pivot to the origin, scale and rotate there, place it in
        // the parent, then go on to the canvas. At scale 2, a 100 by 40 child with a centred pivot
        // has its corner at (-50, -20) and then (-100, -40) from the pivot.
        Visit(child, canvas, rectToCanvas * pivotToParent * childToPivot, r.size(), depth + 1, clip, clipped);
    }
}

// A linear search; the result points into the node list and is valid until the next Build.
const UiLayout::Node* UiLayout::Find(const GameObject* object) const {
    for (const Node& n : nodes_)
        if (n.object.get() == object) return &n;
    return nullptr;
}

}  // namespace gx
