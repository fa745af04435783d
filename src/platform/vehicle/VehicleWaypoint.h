#pragma once

#include "platform/engine/Component.h"

namespace gx {

// One point of an AI route, on a child of a VehicleWaypointContainer. The AI driver aims for
// targetSpeed (km/h) from the moment it heads for this point.
class VehicleWaypoint : public Component {
public:
    enum class WaypointType { Acceleration = 0, Deceleration = 1 };

    VehicleWaypoint() = default;
    explicit VehicleWaypoint(float targetSpeed, WaypointType type = WaypointType::Acceleration)
        : type(type), targetSpeed(targetSpeed) {}

    WaypointType type = WaypointType::Acceleration;
    float targetSpeed = 100;
};

}  // namespace gx
