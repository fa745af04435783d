#pragma once

#include "platform/engine/Math.h"

namespace gx {

class Camera;

// Where an off-screen indicator sits for a target: over the target while it is on screen, else on
// the screen's edge (inset by a margin) in the target's direction, turned to point at it. Screen
// positions are in screen units with the origin at the lower left and y up, like a UI canvas.
struct IndicatorPlacement {
    // A perspective camera: its pose and vertical field of view.
    struct View {
        Vector3 position;
        Quaternion rotation;
        float fieldOfView = 60;  // degrees, vertical
    };

    Vector2 position;
    float angle = 0;  // degrees, counter-clockwise from pointing right, toward the target; 0 on screen
    bool onScreen = false;
    bool behind = false;  // the target is behind the camera

    static View ViewOf(const Camera& camera);
    // A degenerate screen (no width or height) places the marker at the origin.
    static IndicatorPlacement Compute(const View& view, Vector3 target, Vector2 screenSize, float margin);
};

}  // namespace gx
