#pragma once

#include "platform/engine/Math.h"

namespace gx {

// Pointer events on a UI element, delivered by the presenter (mouse, touch) and by script steps to
// every component of the element that implements this.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(Vector2 /*canvasPosition*/) {}
    virtual void OnPointerUp(Vector2 /*canvasPosition*/) {}
    virtual void OnDrag(Vector2 /*delta*/) {}  // canvas units since the last drag event
    virtual void OnEndDrag() {}
    // The pointer came over the element (the topmost one taking pointer events) and left it.
    virtual void OnPointerEnter() {}
    virtual void OnPointerExit() {}
};

}  // namespace gx
