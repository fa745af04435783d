#pragma once

#include <limits>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/vehicle/IVehicleInputSource.h"
#include "platform/vehicle/VehicleController.h"

namespace gx {

class VehicleWaypointContainer;

// Drives the VehicleController on its object along a route: a waypoint container, lap after lap, or
// a list of points set (and replaced while driving) by its owner, driven once. It steers for a point
// ahead on the route, holds each waypoint's target speed (capped by maximumSpeed and speedLimit),
// brakes in good time for every corner within reach and for the end of a route that does not loop,
// backs out when it makes no progress, and puts the car back on its wheels when it lies on its side.
//
// While enabled it is the car's input source; disabling it hands the car back the source it had.
class VehicleAIDriver : public Component, public IVehicleInputSource {
public:
    static constexpr float kNoLimit = std::numeric_limits<float>::infinity();

    Ref<VehicleWaypointContainer> waypointsContainer;
    float maximumSpeed = 120;      // km/h
    float nextWaypointRadius = 8;  // metres: a waypoint this close counts as passed
    float arrivalRadius = 3;       // metres: the same for the last point of a route that does not loop
    float endSpeed = 0;            // km/h it plans to reach the last point of such a route with
    float lookAhead = 10;          // metres of route ahead that the steering aims at
    float steerGain = 1.6f;
    float cornerGrip = 0.85f;     // lateral acceleration it allows in corners, in g
    bool loop = true;             // after the last waypoint, go on with the first (container routes)
    float speedLimit = kNoLimit;  // km/h; an owner's cap for now, such as for a car ahead

    // Recovery: this long with less than stuckDistance of progress while it means to drive, it
    // reverses for reverseSeconds with the wheels turned the other way, then drives on.
    float stuckSeconds = 3;
    float stuckDistance = 1.5f;
    float reverseSeconds = 1.8f;
    float overturnedSeconds = 1.5f;  // lying on its side this long, the car is set upright

    int currentWaypointIndex = 0;
    int lap = 0;
    bool finished() const { return finished_; }
    float targetSpeed() const { return targetSpeed_; }
    bool recovering() const { return reverseLeft_ > 0; }
    int recoveries() const { return recoveries_; }
    int uprightResets() const { return uprightResets_; }

    // Drives these points once, in place of the container; called again while driving, it goes on
    // from where the car is on the new route. An empty list holds the car still.
    void SetRoute(std::vector<Vector3> points);
    // Back to the waypoint container.
    void ClearRoute();
    bool followsSetRoute() const { return useSetRoute_; }
    const std::vector<Vector3>& setRoute() const { return setRoute_; }

    // A slow manoeuvre in legs, driven one after the other with a stop between them: each leg
    // follows its path forwards or backwards (the first point is where the car starts it), steering
    // for a point a little ahead on the path and slowing to a stop with the car's middle on the last
    // point. Replaces any route; once done the car holds still. An empty list ends a manoeuvre.
    struct ManoeuvreLeg {
        std::vector<Vector3> path;
        bool reverse = false;
        float speed = 12;  // km/h at most
    };
    void SetManoeuvre(std::vector<ManoeuvreLeg> legs);
    bool manoeuvring() const { return !legs_.empty(); }
    bool manoeuvreDone() const { return manoeuvring() && leg_ >= static_cast<int>(legs_.size()); }
    int manoeuvreLeg() const { return leg_; }
    float manoeuvreBraking = 0.8f;  // m/s² it plans to stop with at a leg's end
    float manoeuvreLookAhead = 3.5f;
    float manoeuvreEndTolerance = 0.12f;  // metres short of a leg's end that count as there

    // Becomes the car's input source again if something else took it, keeping what took it to hand
    // back on disable.
    void Reclaim();

    void ReadInput(const VehicleController& car, VehicleInput& input) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Point {
        Vector3 position;
        float speed = 0;  // km/h
    };
    bool Looping() const { return loop && !useSetRoute_; }
    int Next(int i) const;
    int Previous(int i) const;
    void Gather();
    float CornerSpeed(Vector3 forward) const;
    bool AdvancePassedPoints(Vector3 position);
    bool KeepUpright(float dt);
    bool TrackProgress(Vector3 position, bool drivable, float dt);
    int FirstPointAhead(Vector3 position) const;
    void DriveManoeuvre(const VehicleController& car, VehicleInput& input);

    std::vector<ManoeuvreLeg> legs_;
    int leg_ = 0;
    bool stoppingBetweenLegs_ = false;

    Ref<VehicleController> car_;
    VehicleController::InputSourceSlot previousSource_;
    std::vector<Point> points_;
    std::vector<Vector3> setRoute_;
    bool useSetRoute_ = false;
    bool finished_ = false;
    float targetSpeed_ = 0;

    Vector3 progressAnchor_;
    float noProgressTime_ = 0;
    float reverseLeft_ = 0;
    float reverseSteer_ = 0;
    float overturnedTime_ = 0;
    int recoveries_ = 0;
    int uprightResets_ = 0;
};

}  // namespace gx
