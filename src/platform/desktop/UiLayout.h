#pragma once

#include <array>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Rect.h"

namespace gx {

class Canvas;
class Engine;
class GameObject;

// A 2D affine map: p' = (a x + c y + tx, b x + d y + ty).
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Affine2 operator*(const Affine2& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    bool Invert(Affine2& out) const;
    bool AxisAligned() const { return std::fabs(b) < 1e-6f && std::fabs(c) < 1e-6f; }
    static Affine2 Translate(Vector2 t) { return {1, 0, 0, 1, t.x, t.y}; }
};

// Where every drawn UI element of the active canvases sits on the screen this frame, in drawing order
// (canvases by sort order, then hierarchy order: parents under their children). Screen positions are
// pixels with the origin at the top left, as the mouse reports them.
class UiLayout {
public:
    struct Node {
        Ref<GameObject> object;
        Canvas* canvas = nullptr;
        int depth = 0;
        Vector2 size;           // UI units
        Affine2 localToCanvas;  // from the element's rectangle (origin lower left) to canvas units
        float canvasScale = 1;  // pixels per UI unit
        Vector2 screenSize;
        Rect clip;  // pixels: what lies outside is cut away (scroll views)
        bool clipped = false;

        // The rectangle's corners in pixels: lower left, upper left, upper right, lower right.
        std::array<Vector2, 4> ScreenCorners() const;
        Rect ScreenBounds() const;
        // A point of the rectangle (in its own units from the lower left) in pixels.
        Vector2 ToScreen(Vector2 local) const;
        // Whether a pixel lies inside the rectangle (and inside its clip).
        bool Contains(Vector2 pixel) const;
        // A pixel in the rectangle's own units; false when the map cannot be inverted.
        bool ToLocal(Vector2 pixel, Vector2& local) const;
    };

    // Lays out every active canvas of `engine` for a screen of `screenSize` pixels.
    void Build(Engine& engine, Vector2 screenSize);
    // Every canvas of `engine`, active or not, in hierarchy order: found by walking the scene only
    // after its structure changed, as the UI asks several times a frame.
    const std::vector<Canvas*>& AllCanvases(Engine& engine);
    const std::vector<Node>& nodes() const { return nodes_; }
    const Node* Find(const GameObject* object) const;

private:
    void Visit(GameObject& o, Canvas& canvas, const Affine2& parentRect, Vector2 parentSize, int depth,
               Rect clip, bool clipped);
    std::vector<Node> nodes_;
    std::vector<Canvas*> canvases_;
    const Engine* canvasesOf_ = nullptr;
    uint64_t canvasesVersion_ = 0;
};

}  // namespace gx
