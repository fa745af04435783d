#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/vehicle/IVehicleInputSource.h"

namespace gx {

class Rigidbody;
class Stream;
class VehicleController;

// The car's own network stream. The owner writes its driving state and pose; on every other
// client the copy drives with the received inputs and is pulled towards the received pose each
// physics step, predicted ahead with the received velocity, and snapped there when too far off.
//
// Stream, in order: throttle, brake, steer, handbrake, nitrous, gear, direction, changing gear,
// engine running, controllable, low beam, high beam, indicators, angular velocity; then world
// position, world rotation and rigid-body velocity; then the age of that state (10 ms steps, 7 bits); then
// whatever WriteAppended adds (the game's horn and siren flags). Driving values take 8 to 10 bits,
// velocities 10 to 12 bits an axis, flags a bit each, the position centimetres and the rotation 32
// bits.
//
// The owner sends a fresh state only when the copies' prediction from the last one (its pose moved
// on by its velocity and turned by its angular velocity, the same driving values) no longer holds, and on key
// frames; otherwise it repeats the last state with its age, which the network system sees as no change.
class VehicleNetSync : public Component, public IVehicleInputSource {
public:
    static constexpr float kMaxSpeed = 100;  // m/s an axis; faster is sent as this
    static constexpr float kMaxSpin = 20;    // rad/s an axis
    static constexpr int kMaxGear = 63;

    // The driving state and pose one update carries.
    struct State {
        VehicleInput input;
        int gear = 0;
        int direction = 1;
        bool changingGear = false;
        bool engineRunning = true;
        bool canControl = true;
        bool lowBeam = false;
        bool highBeam = false;
        int indicators = 0;
        Vector3 angularVelocity;
        Vector3 position;
        Quaternion rotation;
        Vector3 velocity;
    };
    // A car its copies predict well sends a key frame once a second; a repeated state's age covers
    // that interval.
    static constexpr float kKeepAliveRate = 1;
    static constexpr float kMaxAge = 1.27f;  // seconds
    // `age`: seconds since the state was taken.
    static void WriteState(Stream& stream, const State& state, float age = 0);
    // False, with `state` unchanged, when the data is short or out of range.
    static bool ReadState(Stream& stream, State& state, float& age);
    // Where a state is `age` seconds on, moving and turning as it did: what the copies show.
    static State Extrapolate(const State& state, float age);
    // Whether a copy that has `sent`, taken `elapsed` seconds ago, still shows `actual` closely enough.
    static bool Predicts(const State& sent, float elapsed, const State& actual);

    float snapDistance = 15;       // metres
    float smoothing = 10;          // share of the gap closed per second
    // Seconds of prediction at most, when updates stop coming: enough to ride out two lost key frames
    // of a car that sends nothing else.
    float maxExtrapolation = 3.f;

    // The networking layer says whose car this is; a copy takes its input from the stream.
    bool isMine() const { return isMine_; }
    void SetIsMine(bool mine);

    void Write(Stream& stream);
    // False, with nothing changed, when the data is short or out of range.
    bool Read(Stream& stream);

    bool hasReceived() const { return hasTarget_; }
    Vector3 receivedPosition() const { return target_.position; }
    Quaternion receivedRotation() const { return target_.rotation; }
    Vector3 receivedVelocity() const { return target_.velocity; }

    void ReadInput(const VehicleController& car, VehicleInput& input) override;
    // The owner went quiet for a while (its connection dropped): the copy stops at the last pose
    // instead of sliding on with the last velocity. The next stream lifts the hold.
    void Hold();

protected:
    // The game's values after the package's; a reader must read exactly what the writer wrote.
    virtual void WriteAppended(Stream&) const {}
    virtual bool ReadAppended(Stream&) { return true; }

    void OnCreate() override;
    void OnDisable() override;
    void OnPhysicsStep() override;

private:
    VehicleController* car() const;
    State Current() const;
    void Follow(float dt);

    Ref<VehicleController> car_;
    Ref<Rigidbody> body_;
    bool isMine_ = true;
    bool hasTarget_ = false;
    State target_;
    double receivedTime_ = 0;
    State sent_;  // owner: the state the copies have, and when it was taken
    double sentTime_ = 0;
    bool hasSent_ = false;
};

}  // namespace gx
