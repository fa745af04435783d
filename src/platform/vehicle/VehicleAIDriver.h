#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/vehicle/IVehicleInputSource.h"

namespace gx {

class VehicleController;
class VehicleWaypointContainer;

// Drives the VehicleController on its object along a waypoint container, lap after lap: it steers
// for a point ahead on the route, holds each waypoint's target speed (capped by maximumSpeed) and
// slows for sharp corners in good time. While enabled it is the car's input source.
class VehicleAIDriver : public Component, public IVehicleInputSource {
public:
    Ref<VehicleWaypointContainer> waypointsContainer;
    float maximumSpeed = 120;      // km/h
    float nextWaypointRadius = 8;  // metres: a waypoint this close counts as passed
    float lookAhead = 10;          // metres of route ahead that the steering aims at
    float steerGain = 1.6f;
    float cornerGrip = 0.85f;  // lateral acceleration it allows in corners, in g
    bool loop = true;          // after the last waypoint, go on with the first

    int currentWaypointIndex = 0;
    int lap = 0;
    bool finished() const { return finished_; }
    float targetSpeed() const { return targetSpeed_; }

    void ReadInput(const VehicleController& car, VehicleInput& input) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float CornerSpeed(Vector3 position, Vector3 forward) const;

    Ref<VehicleController> car_;
    bool finished_ = false;
    float targetSpeed_ = 0;
};

}  // namespace gx
