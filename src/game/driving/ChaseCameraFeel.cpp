#include "game/driving/ChaseCameraFeel.h"

#include <cmath>

#include "platform/camera/ChaseCamera.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/vehicle/VehicleController.h"

namespace gx {
namespace {

float Ease(float current, float target, float damping, float dt) {
    return current + (target - current) * (1.f - std::exp(-std::max(damping, 0.f) * std::max(dt, 0.f)));
}

float Finite(float v) { return std::isfinite(v) ? v : 0.f; }

}  // namespace

float ChaseCameraFeel::FieldOfViewFor(float speedKmh) const {
    float t = Clamp01((Finite(speedKmh) - wideningSpeed) / std::max(1.f, fullSpeed - wideningSpeed));
    return Base() + std::max(0.f, extraFieldOfView) * t * (2 - t);  // eases out towards the top
}

float ChaseCameraFeel::SwingFor(float driftRadians, float speedKmh) const {
    // Standing still or creeping, the slide angle says nothing about where the car goes.
    float moving = Clamp01((Finite(speedKmh) - 10) / 20);
    return Clamp(Finite(driftRadians) * kRad2Deg * swingShare * moving, -maxSwing, maxSwing);
}

void ChaseCameraFeel::AddShake(float strength) { shake_ = Clamp01(shake_ + Clamp01(Finite(strength))); }

bool ChaseCameraFeel::Follows(const GameObject& object) const {
    auto* chase = GetComponent<ChaseCamera>();
    return chase && chase->target.get() == &object;
}

void ChaseCameraFeel::OnFirstFrame() {
    if (baseFieldOfView <= 0)
        if (auto* camera = GetComponent<Camera>()) baseFieldOfView = camera->fieldOfView;
    fieldOfView_ = Base();
}

void ChaseCameraFeel::OnFrame() {
    float dt = engine().time.deltaTime;
    auto* chase = GetComponent<ChaseCamera>();
    GameObject* target = chase ? chase->target.get() : nullptr;
    VehicleController* car = target ? target->GetComponent<VehicleController>() : nullptr;
    float speed = car ? car->speed : 0;
    float drift = car && car->GroundedWheelCount() >= 2 ? car->DriftAngle() : 0;

    fieldOfView_ = Clamp(Ease(fieldOfView_, FieldOfViewFor(speed), fieldOfViewDamping, dt), Base(),
                         Base() + std::max(0.f, extraFieldOfView));
    swing_ = Clamp(Ease(swing_, SwingFor(drift, speed), swingDamping, dt), -maxSwing, maxSwing);
    shake_ = std::max(0.f, shake_ - shakeDecay * std::max(dt, 0.f));

    if (auto* camera = GetComponent<Camera>()) camera->fieldOfView = fieldOfView_;
    if (chase) {
        chase->yawOffset = swing_;
        // Squared, so small knocks stay small and the big one is felt.
        chase->shakeOffset = ShakeOffset(maxShake * shake_ * shake_);
    }
}

Vector3 ChaseCameraFeel::ShakeOffset(float amplitude) const {
    if (amplitude <= 0) return {};
    // Two unrelated sines per axis: a tremble with no visible repeat.
    auto wobble = [&](float phase, float ratio) {
        float t = static_cast<float>(engine().time.time) * shakeFrequency;
        return 0.6f * std::sin(t * ratio + phase) + 0.4f * std::sin(t * ratio * 2.3f + phase * 1.7f);
    };
    return Vector3{wobble(0.3f, 1.f), wobble(1.9f, 1.13f), 0} * amplitude;
}

}  // namespace gx
