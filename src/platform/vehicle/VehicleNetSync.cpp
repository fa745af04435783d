#include "platform/vehicle/VehicleNetSync.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/network/PosePrediction.h"
#include "platform/network/Stream.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"

namespace gx {
namespace {

// Driving values: pedals in 8 bits, the steering wheel in 10.
constexpr int kPedalBits = 8, kSteerBits = 10, kSpeedBits = 12, kSpinBits = 10;

void SerializeVelocity(Stream& s, Vector3& v, float range, int bits) {
    s.SerializeFixed(v.x, -range, range, bits);
    s.SerializeFixed(v.y, -range, range, bits);
    s.SerializeFixed(v.z, -range, range, bits);
}

constexpr float kAgeStep = 0.01f;
constexpr int kMaxAgeSteps = 127;

// One table for both directions, so the writer and the reader cannot drift apart.
bool SerializeState(Stream& s, VehicleNetSync::State& st, int& ageSteps) {
    bool reverse = st.direction < 0;
    s.SerializeFixed(st.input.throttle, 0, 1, kPedalBits);
    s.SerializeFixed(st.input.brake, 0, 1, kPedalBits);
    s.SerializeFixed(st.input.steer, -1, 1, kSteerBits);
    s.SerializeFixed(st.input.handbrake, 0, 1, kPedalBits);
    s.Serialize(st.input.boost);
    s.SerializeRanged(st.gear, 0, VehicleNetSync::kMaxGear);
    s.Serialize(reverse);
    s.Serialize(st.changingGear);
    s.Serialize(st.engineRunning);
    s.Serialize(st.canControl);
    s.Serialize(st.lowBeam);
    s.Serialize(st.highBeam);
    s.SerializeRanged(st.indicators, 0, 3);
    SerializeVelocity(s, st.angularVelocity, VehicleNetSync::kMaxSpin, kSpinBits);
    s.SerializePosition(st.position);
    s.SerializeRotation(st.rotation);
    SerializeVelocity(s, st.velocity, VehicleNetSync::kMaxSpeed, kSpeedBits);
    if (s.isWriting())
        s.SendVolatile(ageSteps, 0, kMaxAgeSteps);
    else
        s.ReceiveVolatile(ageSteps, 0, kMaxAgeSteps);
    st.direction = reverse ? -1 : 1;
    return s.ok();
}

bool SameDriving(const VehicleNetSync::State& a, const VehicleNetSync::State& b) {
    constexpr float kPedal = 0.1f, kSteer = 0.05f;
    return std::fabs(a.input.throttle - b.input.throttle) <= kPedal &&
           std::fabs(a.input.brake - b.input.brake) <= kPedal &&
           std::fabs(a.input.steer - b.input.steer) <= kSteer &&
           std::fabs(a.input.handbrake - b.input.handbrake) <= kPedal && a.input.boost == b.input.boost &&
           a.gear == b.gear && a.direction == b.direction && a.changingGear == b.changingGear &&
           a.engineRunning == b.engineRunning && a.canControl == b.canControl && a.lowBeam == b.lowBeam &&
           a.highBeam == b.highBeam && a.indicators == b.indicators;
}

}  // namespace

void VehicleNetSync::WriteState(Stream& stream, const State& state, float age) {
    State copy = state;
    int steps = static_cast<int>(std::lround(Clamp(age, 0.f, kMaxAge) / kAgeStep));
    SerializeState(stream, copy, steps);
}

bool VehicleNetSync::ReadState(Stream& stream, State& state, float& age) {
    State in;
    int steps = 0;
    if (!SerializeState(stream, in, steps)) return false;
    state = in;
    age = static_cast<float>(steps) * kAgeStep;
    return true;
}

VehicleNetSync::State VehicleNetSync::Extrapolate(const State& state, float age) {
    State out = state;
    const float spin = state.angularVelocity.Magnitude();
    if (spin * age < 1e-5f) {
        out.position = state.position + state.velocity * age;
        return out;
    }
    // A steady turn: the velocity swings round with the body; the midpoint's heading carries the car.
    const Vector3 axis = state.angularVelocity * (1 / spin);
    const Quaternion turn = Quaternion::AngleAxis(spin * age * kRad2Deg, axis);
    const Quaternion halfway = Quaternion::AngleAxis(spin * age * 0.5f * kRad2Deg, axis);
    out.rotation = (turn * state.rotation).Normalized();
    out.velocity = turn * state.velocity;
    out.position = state.position + (halfway * state.velocity) * age;
    return out;
}

bool VehicleNetSync::Predicts(const State& sent, float elapsed, const State& actual) {
    constexpr float kSpin = 0.3f;  // rad/s
    if (elapsed > kMaxAge || !SameDriving(sent, actual) ||
        Vector3::Distance(sent.angularVelocity, actual.angularVelocity) > kSpin)
        return false;
    const State seen = Extrapolate(sent, elapsed);
    return PosePredicted(seen.position, seen.rotation, seen.velocity, 0, actual.position, actual.rotation,
                         actual.velocity);
}

void VehicleNetSync::OnCreate() {
    car_ = GetComponent<VehicleController>();
    body_ = GetComponent<Rigidbody>();
}

VehicleController* VehicleNetSync::car() const { return car_.get(); }

// The flag is stored even without a controller, but the input source is switched only if car()
// resolves, which needs OnCreate to have run first.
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

VehicleNetSync::State VehicleNetSync::Current() const {
    State s;  // a car without a controller streams neutral driving values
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
    if (const Rigidbody* rb = body_.get()) {
        s.angularVelocity = rb->angularVelocity();
        s.velocity = rb->velocity();
    }
    s.position = transform().position();
    s.rotation = transform().rotation();
    return s;
}

void VehicleNetSync::Write(Stream& stream) {
    const State actual = Current();
    const double now = engine().time.time;
    if (stream.isKeyFrame() || !hasSent_ || !Predicts(sent_, static_cast<float>(now - sentTime_), actual)) {
        sent_ = actual;
        sentTime_ = now;
        hasSent_ = true;
    }
    WriteState(stream, sent_, static_cast<float>(now - sentTime_));
    WriteAppended(stream);
}

bool VehicleNetSync::Read(Stream& stream) {
    State s;
    float age = 0;
    if (!ReadState(stream, s, age) || !ReadAppended(stream)) return false;
    target_ = s;
    hasTarget_ = true;
    receivedTime_ = engine().time.time - age;  // a repeated state is predicted from when it was taken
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
    const State predicted = Extrapolate(target_, age);
    Transform& t = transform();
    Vector3 position = rb ? rb->position() : t.position();
    if (Vector3::Distance(position, predicted.position) > snapDistance) {
        t.SetPositionAndRotation(predicted.position, predicted.rotation);
        if (rb) {
            rb->SetVelocity(predicted.velocity);
            rb->SetAngularVelocity(predicted.angularVelocity);
        }
        return;
    }
    float a = Clamp01(smoothing * dt);
    Vector3 next = position + (predicted.position - position) * a;
    Quaternion rotation = Quaternion::Slerp(rb ? rb->rotation() : t.rotation(), predicted.rotation, a);
    if (!rb) {
        t.SetPositionAndRotation(next, rotation);
        return;
    }
    rb->MovePosition(next);
    rb->MoveRotation(rotation);
    rb->SetVelocity(Vector3::Lerp(rb->velocity(), predicted.velocity, a));
    rb->SetAngularVelocity(Vector3::Lerp(rb->angularVelocity(), predicted.angularVelocity, a));
}

}  // namespace gx
