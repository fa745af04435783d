#pragma once

#include "platform/engine/Camera.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/indicator/IndicatorPlacement.h"

namespace gx {

class RectTransform;

// Marks its target on the screen: over the target while it is in view, at the screen edge pointing
// toward it while it is not. The marker is a UI element on a canvas; it is shown while this component
// is enabled and hidden while it is disabled. Without a marker the placement is only computed.
class OffScreenIndicator : public Component {
public:
    Ref<Camera> camera;         // the main camera when left empty
    Ref<GameObject> target;     // this component's own object when left empty
    Ref<RectTransform> marker;  // a UI element; it is anchored to its parent's lower-left corner
    Vector2 screenSize;         // screen units; the marker's canvas size when left zero
    float margin = 48;          // distance of the marker from the screen edge
    bool hideWhenOnScreen = false;

    const IndicatorPlacement& placement() const { return placement_; }
    // Computes the placement now and moves the marker (also done after every frame).
    void Refresh();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnAfterFrame() override;

private:
    void ShowMarker(bool shown);

    IndicatorPlacement placement_;
};

}  // namespace gx
