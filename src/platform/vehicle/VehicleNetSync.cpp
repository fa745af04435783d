#include "platform/vehicle/VehicleNetSync.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/net/Wire.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"

namespace gx {
namespace {

void WriteVector(ByteWriter& w, Vector3 v) {
    w.WriteF32(v.x);
    w.WriteF32(v.y);
    w.WriteF32(v.z);
}

bool ReadVector(ByteReader& r, Vector3& v) { return r.ReadF32(v.x) && r.ReadF32(v.y) && r.ReadF32(v.z); }

bool InRange(float v, float lo, float hi) { return v >= lo && v <= hi; }

}  // namespace

void VehicleNetSync::OnCreate() {
    car_ = GetComponent<VehicleController>();
    body_ = GetComponent<Rigidbody>();
}

VehicleController* VehicleNetSync::car() const { return car_.get(); }

void VehicleNetSync::SetIsMine(bool mine) {
    isMine_ = mine;
    VehicleController* c = car();
    if (!c) return;
    if (mine)
        c->ReleaseInputSource(this);
    else
        c->SetInputSource(this);
}

void VehicleNetSync::OnDisable() {
    if (VehicleController* c = car()) c->ReleaseInputSource(this);
}

void VehicleNetSync::Write(ByteWriter& w) const {
    State s;  // a car without a controller streams neutral driving values
    const Rigidbody* rb = body_.get();
    if (const VehicleController* c = car()) {
        s.input = c->input;
        s.gear = c->currentGear;
        s.direction = c->direction;
        s.changingGear = c->changingGear;
        s.engineRunning = c->engineRunning;
        s.canControl = c->canControl;
        s.lowBeam = c->lowBeamHeadLightsOn;
        s.highBeam = c->highBeamHeadLightsOn;
        s.indicators = static_cast<int>(c->indicatorsOn);
    }
    w.WriteF32(s.input.throttle);
    w.WriteF32(s.input.brake);
    w.WriteF32(s.input.steer);
    w.WriteF32(s.input.handbrake);
    w.WriteBool(s.input.boost);
    w.WriteI32(s.gear);
    w.WriteI32(s.direction);
    w.WriteBool(s.changingGear);
    w.WriteBool(s.engineRunning);
    w.WriteBool(s.canControl);
    w.WriteBool(s.lowBeam);
    w.WriteBool(s.highBeam);
    w.WriteU8(static_cast<uint8_t>(s.indicators));
    WriteVector(w, rb ? rb->angularVelocity() : Vector3{});
    WriteVector(w, transform().position());
    Quaternion q = transform().rotation();
    w.WriteF32(q.x);
    w.WriteF32(q.y);
    w.WriteF32(q.z);
    w.WriteF32(q.w);
    WriteVector(w, rb ? rb->velocity() : Vector3{});
    WriteAppended(w);
}

bool VehicleNetSync::Read(ByteReader& r) {
    State s;
    uint8_t indicators = 0;
    int32_t gear = 0, direction = 1;
    bool ok = r.ReadF32(s.input.throttle) && r.ReadF32(s.input.brake) && r.ReadF32(s.input.steer) &&
              r.ReadF32(s.input.handbrake) && r.ReadBool(s.input.boost) && r.ReadI32(gear) &&
              r.ReadI32(direction) && r.ReadBool(s.changingGear) && r.ReadBool(s.engineRunning) &&
              r.ReadBool(s.canControl) && r.ReadBool(s.lowBeam) && r.ReadBool(s.highBeam) &&
              r.ReadU8(indicators) && ReadVector(r, s.angularVelocity) && ReadVector(r, s.position) &&
              r.ReadF32(s.rotation.x) && r.ReadF32(s.rotation.y) && r.ReadF32(s.rotation.z) &&
              r.ReadF32(s.rotation.w) && ReadVector(r, s.velocity);
    if (!ok) return false;
    float norm = std::sqrt(s.rotation.x * s.rotation.x + s.rotation.y * s.rotation.y +
                           s.rotation.z * s.rotation.z + s.rotation.w * s.rotation.w);
    bool valid = InRange(s.input.throttle, 0, 1) && InRange(s.input.brake, 0, 1) &&
                 InRange(s.input.steer, -1, 1) && InRange(s.input.handbrake, 0, 1) && gear >= 0 &&
                 gear < 64 && (direction == 1 || direction == -1) && indicators <= 3 && norm > 0.5f &&
                 norm < 1.5f;
    if (!valid) return false;
    if (!ReadAppended(r)) return false;
    s.gear = gear;
    s.direction = direction;
    s.indicators = indicators;
    s.rotation = s.rotation.Normalized();
    target_ = s;
    hasTarget_ = true;
    receivedTime_ = engine().time.time;
    if (VehicleController* c = car(); c && !isMine_) {
        c->engineRunning = s.engineRunning;
        c->canControl = s.canControl;
        c->lowBeamHeadLightsOn = s.lowBeam;
        c->highBeamHeadLightsOn = s.highBeam;
        c->indicatorsOn = static_cast<VehicleController::Indicator>(s.indicators);
    }
    return true;
}

void VehicleNetSync::ReadInput(const VehicleController&, VehicleInput& input) {
    if (hasTarget_) input = target_.input;
}

void VehicleNetSync::Hold() {
    if (!hasTarget_) return;
    target_.input = {};
    target_.input.handbrake = 1;  // brake at rest would select reverse
    target_.velocity = {};
    target_.angularVelocity = {};
}

void VehicleNetSync::OnPhysicsStep() {
    if (isMine_ || !hasTarget_) return;
    Follow(engine().time.fixedDeltaTime);
}

void VehicleNetSync::Follow(float dt) {
    Rigidbody* rb = body_.get();
    float age = static_cast<float>(
        Clamp(static_cast<float>(engine().time.time - receivedTime_), 0.f, maxExtrapolation));
    Vector3 predicted = target_.position + target_.velocity * age;
    Transform& t = transform();
    Vector3 position = rb ? rb->position() : t.position();
    if (Vector3::Distance(position, predicted) > snapDistance) {
        t.SetPositionAndRotation(predicted, target_.rotation);
        if (rb) {
            rb->SetVelocity(target_.velocity);
            rb->SetAngularVelocity(target_.angularVelocity);
        }
        return;
    }
    float a = Clamp01(smoothing * dt);
    Vector3 next = position + (predicted - position) * a;
    Quaternion rotation = Quaternion::Slerp(rb ? rb->rotation() : t.rotation(), target_.rotation, a);
    if (!rb) {
        t.SetPositionAndRotation(next, rotation);
        return;
    }
    rb->MovePosition(next);
    rb->MoveRotation(rotation);
    rb->SetVelocity(Vector3::Lerp(rb->velocity(), target_.velocity, a));
    rb->SetAngularVelocity(Vector3::Lerp(rb->angularVelocity(), target_.angularVelocity, a));
}

}  // namespace gx
