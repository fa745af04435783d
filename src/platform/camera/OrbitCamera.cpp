/*
 * Each frame chooses a wanted pose, either the anchor's own or one computed from yaw, pitch and
 * distance around the target, then sets or eases the transform to it. Drags and automatic turning
 * change only the angles, so circling resumes from them after an anchor is left.
 */
#include "platform/camera/OrbitCamera.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace gx {

void OrbitCamera::OnDrag(Vector2 delta) {
    // With dragSpeed 10, a drag of 100 pixels turns the camera 20 degrees.
    orbitX += delta.x * dragSpeed * 0.02f;
    orbitY -= dragSpeed * delta.y * 0.02f;
}

void OrbitCamera::MoveTo(GameObject* anchor) {
    anchor_ = anchor;
    // Kept apart from the reference, so an anchor that has since vanished can be told from none.
    anchored_ = anchor != nullptr;
}

void OrbitCamera::Orbit() {
    anchor_.reset();
    anchored_ = false;
}

void OrbitCamera::OnAfterFrame() {
    float dt = engine().time.unscaledDeltaTime;
    Vector3 wantedPosition;
    Quaternion wantedRotation;
    if (anchored_) {
        GameObject* anchor = anchor_.get();
        if (!anchor) {
            Orbit();  // the spot is gone: circle again
            return;
        }
        wantedPosition = anchor->transform().position();
        wantedRotation = anchor->transform().rotation();
    } else {
        GameObject* t = target.get();
        if (!t) {
            if (!warned_) Log::Warning("Camera target not found!");
            warned_ = true;
            SetEnabled(false);
            return;
        }
        if (orbitingNow) orbitX += dt * orbitSpeed;
        if (orbitY < -360) orbitY += 360;
        if (orbitY > 360) orbitY -= 360;
        // The clamped value is stored, so pushing past 35 builds up no excess to drag back.
        orbitY = Clamp(orbitY, minY, maxY);
        wantedRotation = Quaternion::Euler(orbitY, orbitX, 0);
        wantedPosition = t->transform().position() + wantedRotation * Vector3{0, 0, -distance};
    }
    Transform& self = transform();
    if (!smooth) {
        self.SetPositionAndRotation(wantedPosition, wantedRotation);
        return;
    }
    // At 60 frames per second this covers a sixth of the gap; from 0.1 s upwards it covers all of
    // it.
    float step = Clamp01(dt * 10);
    self.SetPositionAndRotation(Vector3::Lerp(self.position(), wantedPosition, step),
                                Quaternion::Slerp(self.rotation(), wantedRotation, step));
}

}  // namespace gx
