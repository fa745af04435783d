#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

namespace gx {

class GameObject;
class VehicleWaypointContainer;

// A chase mission's set-up: the route's speeds and the player's start. Before the first frame every
// waypoint of the route gets the straight or the corner speed by its type.
class ChaseManager : public Component {
public:
    float accelerationSpeed = 60;  // km/h on waypoints of type Acceleration
    float decelerationSpeed = 30;  // km/h on waypoints of type Deceleration
    Ref<GameObject> carSpawnPoint;
    Ref<VehicleWaypointContainer> route;  // the container among the children when empty

    void ApplyRouteSpeeds();

protected:
    // Before the fleeing car's AI driver reads the route.
    int ExecutionOrder() const override { return -20; }
    void OnFirstFrame() override { ApplyRouteSpeeds(); }
};

}  // namespace gx
