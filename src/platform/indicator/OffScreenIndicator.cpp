/*
 * Recomputes the placement when enabled and after each frame, then copies it to the marker.
 * `ShowMarker` is the single switch for visibility, used by the refresh and by disabling.
 */
#include "platform/indicator/OffScreenIndicator.h"

#include "platform/engine/Engine.h"
#include "platform/ui/RectTransform.h"

namespace gx {

void OffScreenIndicator::Refresh() {
    // A missing or disabled camera is replaced by the current main one, and the choice is kept for
    // later frames.
    if (!camera || !camera->isActiveAndEnabled()) camera = Camera::main(engine());
    Camera* view = camera.get();
    GameObject* tracked = target ? target.get() : &gameObject();
    if (!view) {
        ShowMarker(false);
        return;
    }
    Vector2 screen = screenSize;
    if ((screen.x <= 0 || screen.y <= 0) && marker) screen = marker->CanvasSize();
    placement_ = IndicatorPlacement::Compute(IndicatorPlacement::ViewOf(*view),
                                             tracked->transform().position(), screen, margin);
    // Tested after the computation, so `placement()` is up to date even without a marker.
    if (!marker) return;
    ShowMarker(!(hideWhenOnScreen && placement_.onScreen));
    // Placement counts from the lower-left corner, so both anchors must sit there.
    marker->anchorMin = marker->anchorMax = {0, 0};
    marker->anchoredPosition = placement_.position;
    marker->transform().SetLocalRotation(Quaternion::AngleAxis(placement_.angle, Vector3::Forward()));
}

void OffScreenIndicator::OnEnable() { Refresh(); }

void OffScreenIndicator::OnDisable() { ShowMarker(false); }

void OffScreenIndicator::OnAfterFrame() { Refresh(); }

void OffScreenIndicator::ShowMarker(bool shown) {
    if (marker && marker->gameObject().activeSelf() != shown) marker->gameObject().SetActive(shown);
}

}  // namespace gx
