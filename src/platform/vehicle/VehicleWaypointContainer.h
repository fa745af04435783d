#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace gx {

class VehicleWaypoint;

// An AI route: the VehicleWaypoint components on this object's direct children, in sibling order.
class VehicleWaypointContainer : public Component {
public:
    // The route as it stands now; re-gathered when the children changed.
    const std::vector<VehicleWaypoint*>& waypoints();
    int count() { return static_cast<int>(waypoints().size()); }

    struct RoutePoint {
        Vector3 position;
        float targetSpeed = 0;
    };
    // Where the waypoints stand and their speeds, read once per physics step (and per frame) for
    // all the cars that follow the route.
    const std::vector<RoutePoint>& route();

private:
    void Gather();
    std::vector<RoutePoint> route_;
    int64_t routeFrame_ = -1;
    double routeStep_ = -1;
    std::vector<VehicleWaypoint*> waypoints_;
    std::vector<Ref<VehicleWaypoint>> refs_;
    std::vector<const void*> children_;  // the child transforms they were gathered from
};

}  // namespace gx
