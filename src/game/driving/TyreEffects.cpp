#include "game/driving/TyreEffects.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/effects/ParticleBuffer.h"
#include "platform/effects/SkidMarkBuffer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleAudio.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/WheelCollider.h"

namespace gx {
namespace {

constexpr float kMarkLift = 0.025f;  // above the road, under anything standing on it
constexpr float kBreakTrack = 2.f;   // a wheel that jumped further starts a new track

}  // namespace

float TyreEffects::SlipAmount(float sidewaysSlip, float forwardSlip, float groundSpeed, bool heldAtLimit) {
    if (!std::isfinite(sidewaysSlip) || !std::isfinite(forwardSlip) || !std::isfinite(groundSpeed)) return 0;
    // A slip angle means little when the car barely moves.
    float moving = Clamp01((groundSpeed - 1.5f) / 6.f);
    float lateral = Clamp01((std::fabs(sidewaysSlip) - 0.1f) / 0.25f) * moving;
    // Locked or spinning: the tyre slides along itself, at a standstill too (a burnout).
    float along = forwardSlip > 0 ? Clamp01(0.55f + 3 * forwardSlip) : 0.f;
    float held = heldAtLimit ? 0.55f * moving : 0.f;
    return std::max({lateral, along, held});
}

AudioSource* TyreEffects::squealSource() const { return squeal_.get(); }

void TyreEffects::OnFirstFrame() { car_ = GetComponent<VehicleController>(); }

void TyreEffects::OnFrame() {
    VehicleController* car = car_.get();
    if (!car || !car->IsReady()) return;
    float dt = engine().time.deltaTime;
    const auto& colliders = car->AllWheelColliders();
    maxSlip_ = 0;
    for (size_t i = 0; i < kWheels; ++i) {
        if (i >= colliders.size() || !colliders[i]) {
            wheels_[i] = {};
            continue;
        }
        UpdateWheel(*car, *colliders[i], wheels_[i], dt);
        maxSlip_ = std::max(maxSlip_, wheels_[i].slip);
    }
    UpdateSqueal(dt);
}

void TyreEffects::OnDisable() {
    for (Wheel& w : wheels_) w = {};
    maxSlip_ = squealLevel_ = 0;
    if (AudioSource* s = squeal_.get()) s->Stop();
}

void TyreEffects::UpdateWheel(const VehicleController& car, const WheelCollider& collider, Wheel& wheel,
                              float dt) {
    if (!collider.isGrounded()) {
        wheel.slip = 0;
        wheel.laying = false;
        return;
    }
    Rigidbody* body = car.rigidbody();
    Vector3 velocity = body ? body->GetPointVelocity(collider.contactPoint()) : Vector3{};
    // ABS holds a hard-braked tyre at the edge of a skid. Traction control does too, but it does so at
    // every brisk start, which would leave marks at every junction.
    bool held = car.absActive && car.input.brake > 0.3f && collider.canBrake;
    wheel.slip = SlipAmount(collider.sidewaysSlip(), collider.forwardSlip(), velocity.Magnitude(), held);
    if (wheel.slip >= markSlip)
        LayMark(collider, wheel, car.transform().right());
    else
        wheel.laying = false;
    if (wheel.slip >= smokeSlip)
        Smoke(collider, wheel, velocity, dt);
    else
        wheel.smokeDebt = 0;
}

void TyreEffects::LayMark(const WheelCollider& collider, Wheel& wheel, Vector3 side) {
    Vector3 at = collider.contactPoint() + Vector3::Up() * kMarkLift;
    Vector3 half = Vector3{side.x, 0, side.z}.Normalized() * (trackWidth * 0.5f);
    float moved = Vector3::Distance(at, wheel.at);
    if (wheel.laying && moved > kBreakTrack) wheel.laying = false;
    if (!wheel.laying) {
        wheel.laying = true;
        wheel.at = at;
        wheel.left = at - half;
        wheel.right = at + half;
        return;
    }
    if (moved < segmentLength) return;
    float strength = 0.35f + 0.65f * Clamp01((wheel.slip - markSlip) / std::max(0.01f, 1 - markSlip));
    engine().System<SkidMarkBuffer>().Add(wheel.left, wheel.right, at - half, at + half, strength,
                                          engine().time.time);
    wheel.at = at;
    wheel.left = at - half;
    wheel.right = at + half;
}

void TyreEffects::Smoke(const WheelCollider& collider, Wheel& wheel, Vector3 carVelocity, float dt) {
    float excess = Clamp01((wheel.slip - smokeSlip) / std::max(0.01f, 1 - smokeSlip));
    wheel.smokeDebt += smokePerSecond * (0.3f + 0.7f * excess) * dt;
    ParticleBuffer& particles = engine().System<ParticleBuffer>();
    for (; wheel.smokeDebt >= 1; wheel.smokeDebt -= 1) {
        Particle p;
        p.origin = collider.contactPoint() + Vector3{0, 0.15f, 0};
        p.velocity =
            carVelocity * 0.25f + Vector3{particles.Jitter(-0.6f, 0.6f), particles.Jitter(0.5f, 1.2f),
                                          particles.Jitter(-0.6f, 0.6f)};
        p.gravity = -0.35f;  // warm smoke rises
        p.drag = 1.6f;
        p.life = particles.Jitter(1.4f, 2.4f);
        p.startSize = 0.45f;
        p.endSize = particles.Jitter(2.0f, 2.8f);
        float shade = particles.Jitter(0.78f, 0.9f);
        p.color = {shade, shade, shade, 0.35f + 0.3f * excess};
        p.born = engine().time.time;
        particles.Emit(p);
    }
}

void TyreEffects::UpdateSqueal(float dt) {
    if (!squealClip) return;
    float target = squealVolume * Clamp01((maxSlip_ - squealSlip) / std::max(0.01f, 1 - squealSlip));
    // Quick to start, a little slower to die away, so a wobbling slip does not stutter.
    float rate = target > squealLevel_ ? 14.f : 6.f;
    squealLevel_ += (target - squealLevel_) * Clamp01(rate * dt);
    AudioSource* s = squeal_.get();
    if (!s && target > 0) {
        s = NewVehicleAudioSource(gameObject(), "Tyre Squeal AudioSource", 3, 60, 0, squealClip, true, false,
                                  false);
        squeal_ = s;
    }
    if (!s) return;
    s->volume = squealLevel_;
    s->pitch = 0.9f + 0.2f * maxSlip_;
    if (squealLevel_ > 0.01f && !s->isPlaying()) s->Play();
    if (squealLevel_ <= 0.01f && target == 0 && s->isPlaying()) s->Stop();
}

}  // namespace gx
