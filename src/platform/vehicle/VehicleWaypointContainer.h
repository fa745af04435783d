#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace gx {

class VehicleWaypoint;

// An AI route: the VehicleWaypoint components on this object's direct children, in sibling order.
class VehicleWaypointContainer : public Component {
public:
    // The route as it stands now; re-gathered when the children changed.
    const std::vector<VehicleWaypoint*>& waypoints();
    int count() { return static_cast<int>(waypoints().size()); }

private:
    void Gather();
    std::vector<VehicleWaypoint*> waypoints_;
    std::vector<Ref<VehicleWaypoint>> refs_;
    std::vector<const void*> children_;  // the child transforms they were gathered from
};

}  // namespace gx
