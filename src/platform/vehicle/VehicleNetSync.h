#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/vehicle/IVehicleInputSource.h"

namespace gx {

class ByteReader;
class ByteWriter;
class Rigidbody;
class VehicleController;

// The car's own network stream. The owner writes its driving state and pose; on every other
// client the copy drives with the received inputs and is pulled towards the received pose each
// physics step, predicted ahead with the received velocity, and snapped there when too far off.
//
// Stream, in order: throttle, brake, steer, handbrake (floats), nitrous (bool), gear, direction
// (ints), changing gear, engine running, controllable, low beam, high beam (bools), indicators
// (byte), angular velocity (3 floats); then world position (3 floats), world rotation (4 floats) and
// rigid-body velocity (3 floats); then whatever WriteAppended adds (the game's horn and siren flags).
class VehicleNetSync : public Component, public IVehicleInputSource {
public:
    float snapDistance = 15;       // metres
    float smoothing = 10;          // share of the gap closed per second
    float maxExtrapolation = 1.f;  // seconds of prediction at most, when updates stop coming

    // The networking layer says whose car this is; a copy takes its input from the stream.
    bool isMine() const { return isMine_; }
    void SetIsMine(bool mine);

    void Write(ByteWriter& writer) const;
    // False, with nothing changed, when the data is short, out of range or not numbers.
    bool Read(ByteReader& reader);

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
    virtual void WriteAppended(ByteWriter&) const {}
    virtual bool ReadAppended(ByteReader&) { return true; }

    void OnCreate() override;
    void OnDisable() override;
    void OnPhysicsStep() override;

private:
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
    VehicleController* car() const;
    void Follow(float dt);

    Ref<VehicleController> car_;
    Ref<Rigidbody> body_;
    bool isMine_ = true;
    bool hasTarget_ = false;
    State target_;
    double receivedTime_ = 0;
};

}  // namespace gx
