#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace gx {

class GameObject;

// Root of a UI tree. Layouts are authored at `referenceResolution` and scaled to the screen, blending
// between matching the width and matching the height.
class Canvas : public Component {
public:
    static constexpr Vector2 kDefaultResolution{1920, 1080};

    int sortOrder = 0;  // higher draws on top
    // A modal canvas takes every control for itself while it is up: controls of other canvases at or
    // below its sort order cannot be pressed, typed into or reached by the keyboard.
    bool modal = false;
    Vector2 referenceResolution = kDefaultResolution;
    float matchWidthOrHeight = 0.5f;  // 0 matches width, 1 matches height
    // The screen in pixels; the desktop presenter keeps it equal to the window. Headless runs keep the
    // reference resolution, so UI units are pixels there.
    Vector2 screenSize = kDefaultResolution;

    // Pixels per UI unit.
    float ScaleFactor() const;
    // The canvas in UI units.
    Vector2 size() const;
    // A pixel position (origin top left, as the mouse reports it) in canvas units (origin bottom left).
    Vector2 ScreenToCanvas(Vector2 pixel) const;

    // The outermost canvas above or on `object`, or null when it is not part of a UI tree.
    static Canvas* RootOf(GameObject& object);
    // The open modal canvas that keeps `object`'s controls from being operated, or null.
    static const Canvas* ModalOver(const GameObject& object);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace gx
