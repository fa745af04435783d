#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace gx {

// The dealer and garage camera: circles its target on its own and follows drags.
class GX_ShowroomCamera : public Component {
public:
    Ref<GameObject> target;  // authored; the garage moves it between areas
    float distance = 8;
    bool orbitingNow = true;
    float orbitSpeed = 5;  // degrees per second
    bool smooth = true;
    float minY = 5, maxY = 35;
    float dragSpeed = 10;
    float orbitX = 0, orbitY = 0;

    void OnDrag(Vector2 delta);
    void ToggleAutoRotation(bool state) { orbitingNow = state; }

protected:
    void OnAfterFrame() override;
};

}  // namespace gx
