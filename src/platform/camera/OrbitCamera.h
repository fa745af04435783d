#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace gx {

class GameObject;

// The showroom camera: circles a target (the car on show), turning on its own and with the player's
// drags, its pitch held between minY and maxY. The garage moves it to a fixed spot for an area of the
// car with MoveTo and lets it circle again with Orbit. Runs after every frame, in real time, so a paused
// game still lets the player look around.
class OrbitCamera : public Component {
public:
    Ref<GameObject> target;
    float distance = 8;
    bool orbitingNow = true;
    float orbitSpeed = 5;  // degrees per second
    bool smooth = true;
    float minY = 5, maxY = 35;     // pitch limits, degrees
    float dragSpeed = 10;          // 0 ignores drags
    float orbitX = 0, orbitY = 0;  // yaw and pitch, degrees

    // A drag's pointer movement in pixels.
    void OnDrag(Vector2 delta);
    void ToggleAutoRotation(bool on) { orbitingNow = on; }
    // Eases to the pose of `anchor` and stays there; circling stops until Orbit.
    void MoveTo(GameObject* anchor);
    void Orbit();
    bool anchored() const { return anchored_; }

protected:
    void OnAfterFrame() override;

private:
    Ref<GameObject> anchor_;
    bool anchored_ = false;
    bool warned_ = false;
};

}  // namespace gx
