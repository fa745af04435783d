#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace gx {

class Collider;
class GameObject;
class VehicleController;

// The suspension spring: it is relaxed with the wheel fully extended and pushes back in proportion
// to the compression, so the static sag is the wheel's load over `spring`.
struct JointSpring {
    float spring = 35000;  // N/m
    float damper = 3500;   // N·s/m
};

// One wheel of a car: a suspension ray cast down from this object's position. The VehicleController
// of the car drives it every physics step; the values below may be changed at any time and apply at
// the next step. The object's vertical scale scales the radius (the garage's rim size).
class WheelCollider : public Component {
public:
    float radius = 0.34f;
    float suspensionDistance = 0.2f;  // suspension travel, metres
    JointSpring suspensionSpring;
    float forceAppPointDistance = 0.15f;  // height above the contact where grip forces act
    float camber = 0;                     // degrees, top of the wheel outwards when positive
    float wheelOffset = 0;                // metres, the wheel moved outwards
    float forwardFrictionStiffness = 1;
    float sidewaysFrictionStiffness = 1;
    // Which wheels are driven follows the car's driveType and the wheel's axle.
    bool canSteer = false;
    bool canBrake = true;
    bool canHandbrake = false;
    Ref<GameObject> wheelModel;  // drawn wheel, posed from the simulation every frame

    // The simulation never uses a spring softer than this, nor one whose full travel could not carry
    // 1.3 times the wheel's share of the car; dampers are kept between 0.3 of critical damping and
    // what the physics step can follow. The values set here stay as they are.
    static constexpr float kMinSpring = 5000;

    float EffectiveRadius() const;
    bool isFront() const { return front_; }
    bool isGrounded() const { return grounded_; }
    float rpm() const { return rpm_; }
    // 0 fully extended .. 1 fully compressed.
    float compression() const { return compression_; }
    // Share of the grip used beyond the limit along and across the wheel; 0 while it grips.
    float forwardSlip() const { return forwardSlip_; }
    // Sideways slip angle of the tyre, radians.
    float sidewaysSlip() const { return sidewaysSlip_; }
    float suspensionForce() const { return load_; }
    Vector3 contactPoint() const { return contactPoint_; }
    Collider* groundCollider() const;
    VehicleController* car() const { return car_; }
    // Pose of the wheel's centre as the simulation has it.
    void GetWorldPose(Vector3& position, Quaternion& rotation) const;

private:
    friend class VehicleController;
    VehicleController* car_ = nullptr;
    int index_ = -1;
    bool front_ = false;
    bool grounded_ = false;
    float rpm_ = 0;
    float compression_ = 0;
    float forwardSlip_ = 0;
    float sidewaysSlip_ = 0;
    float load_ = 0;
    Vector3 contactPoint_;
    Ref<Collider> ground_;
    Vector3 posePosition_;
    Quaternion poseRotation_;
};

}  // namespace gx
