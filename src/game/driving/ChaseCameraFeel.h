#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace gx {

class GameObject;

// How the chase camera answers the driving: the field of view widens with speed, the camera swings
// round towards where the car slides in a drift, and a crash shakes it for a moment. Every value is
// eased and held within its bounds. Sits on the camera, next to its ChaseCamera and Camera.
class ChaseCameraFeel : public Component {
public:
    float baseFieldOfView = 0;    // 0: the camera's own at the first frame
    float extraFieldOfView = 14;  // degrees more at fullSpeed
    float wideningSpeed = 30;     // km/h where the view starts to widen
    float fullSpeed = 170;        // km/h
    float fieldOfViewDamping = 3;
    float swingShare = 0.6f;  // of the drift angle
    float maxSwing = 28;      // degrees
    float swingDamping = 2.5f;
    float maxShake = 0.35f;   // metres at full shake
    float shakeDecay = 1.8f;  // of the full shake, per second
    float shakeFrequency = 18;

    // What the camera eases towards.
    float FieldOfViewFor(float speedKmh) const;
    float SwingFor(float driftRadians, float speedKmh) const;

    // A hit of `strength` 0..1; hits add up to a full shake at most.
    void AddShake(float strength);
    float shake() const { return shake_; }
    float swing() const { return swing_; }
    // The chase camera follows `object`.
    bool Follows(const GameObject& object) const;

protected:
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    float Base() const { return baseFieldOfView > 0 ? baseFieldOfView : 60.f; }
    Vector3 ShakeOffset(float amplitude) const;

    float fieldOfView_ = 0;
    float swing_ = 0;
    float shake_ = 0;
};

}  // namespace gx
