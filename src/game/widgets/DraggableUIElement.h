#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/ui/PointerHandler.h"

namespace gx {

class Image;
class RectTransform;

// A handle dragged inside a frame: it follows the pointer and stops at the frame's edges.
class DraggableUIElement : public Component, public PointerHandler {
public:
    Ref<Image> frameImage;  // its rectangle bounds the handle's pivot
    // Raised after every move, so listeners see where the handle is now.
    Event<> OnDragging;

    void OnDrag(Vector2 delta) override;

    // How far the handle's pivot may go from the frame's pivot in each direction, in canvas units:
    // the distance of the frame's left and bottom edges from its pivot. Measured once, when the
    // frame is first known.
    Vector2 halfExtents() const { return halfExtents_; }
    // The handle's pivot in canvas units.
    Vector2 CanvasPosition() const;

protected:
    void OnFirstFrame() override { MeasureFrame(); }

private:
    bool MeasureFrame();

    Vector2 halfExtents_;
    bool measured_ = false;
};

// The pivot of `rect` in canvas units.
Vector2 CanvasPivot(const RectTransform& rect);

}  // namespace gx
