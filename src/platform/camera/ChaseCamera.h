#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace gx {

class GameObject;

// Follows a target (the player's car) from behind and above, easing towards the place behind it so
// turns and bumps stay smooth. It jumps straight there on its first frame and whenever the target moves
// too far at once (a respawn, a teleport). Runs after every frame, once the car has moved.
class ChaseCamera : public Component {
public:
    Ref<GameObject> target;
    float distance = 6.5f;      // behind the target, metres
    float height = 2.4f;        // above the target
    float lookHeight = 1.0f;    // the point looked at, above the target's origin
    float positionDamping = 5;  // per second; higher follows more tightly
    float rotationDamping = 7;
    float snapDistance = 60;  // a jump further than this is followed at once
    // Degrees the place behind the target turns about it (positive: towards the target's right).
    float yawOffset = 0;
    // Added on top of the eased place, in the camera's own axes (a shake); never eased or kept.
    Vector3 shakeOffset;

    void SetTarget(GameObject* object);
    // Puts the camera at its place behind the target now.
    void Snap();

protected:
    void OnAfterFrame() override;

private:
    bool WantedPose(Vector3& position, Quaternion& rotation);
    Vector3 heading_{0, 0, 1};  // last level forward of the target, kept while it points straight up or down
    Vector3 appliedShake_;      // world offset added last frame, taken off before easing
    bool placed_ = false;
};

}  // namespace gx
