#pragma once

#include <array>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace gx {

class AudioSource;
class VehicleController;
class WheelCollider;

// What the tyres show and sound like when they slide: smoke puffs and dark marks on the road behind
// each slipping wheel, and a squeal whose volume follows the hardest slip. Sits on the car's root.
// Slip is 0 while a tyre grips and 1 in a full slide (drift, locked wheels, wheelspin).
class TyreEffects : public Component {
public:
    float markSlip = 0.25f;     // a wheel slipping more leaves a mark
    float smokeSlip = 0.5f;     // and more than this smokes
    float squealSlip = 0.3f;    // the squeal starts here, full at a slip of 1
    float smokePerSecond = 36;  // puffs per wheel at full slip
    float trackWidth = 0.24f;   // metres
    float segmentLength = 0.4f;
    float squealVolume = 0.8f;
    AudioClipPtr squealClip;  // looped; none: silent

    // How hard a tyre slides, 0..1, from its readings: the slip angle (radians), the share of grip
    // lost along the wheel (locked or spinning), the ground speed (m/s), and whether ABS is holding
    // it at the edge of grip.
    static float SlipAmount(float sidewaysSlip, float forwardSlip, float groundSpeed, bool heldAtLimit);

    float WheelSlip(size_t wheel) const { return wheel < kWheels ? wheels_[wheel].slip : 0.f; }
    float MaxSlip() const { return maxSlip_; }
    AudioSource* squealSource() const;

protected:
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDisable() override;

private:
    static constexpr size_t kWheels = 4;
    struct Wheel {
        float slip = 0;
        bool laying = false;  // a track is being laid
        Vector3 left, right, at;
        float smokeDebt = 0;
    };
    void UpdateWheel(const VehicleController& car, const WheelCollider& collider, Wheel& wheel, float dt);
    void LayMark(const WheelCollider& collider, Wheel& wheel, Vector3 side);
    void Smoke(const WheelCollider& collider, Wheel& wheel, Vector3 carVelocity, float dt);
    void UpdateSqueal(float dt);

    Ref<VehicleController> car_;
    std::array<Wheel, kWheels> wheels_{};
    float maxSlip_ = 0;
    Ref<AudioSource> squeal_;
    float squealLevel_ = 0;
};

}  // namespace gx
