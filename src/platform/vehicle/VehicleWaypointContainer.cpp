#include "platform/vehicle/VehicleWaypointContainer.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/vehicle/VehicleWaypoint.h"

namespace gx {

const std::vector<VehicleWaypoint*>& VehicleWaypointContainer::waypoints() {
    const auto& children = transform().children();
    bool same = children.size() == children_.size();
    for (size_t i = 0; same && i < children.size(); ++i) same = children[i] == children_[i];
    // Catches a waypoint that was destroyed while its child object stayed, which the comparison of
    // children cannot see.
    for (size_t i = 0; same && i < refs_.size(); ++i) same = static_cast<bool>(refs_[i]);
    if (!same) Gather();
    return waypoints_;
}

const std::vector<VehicleWaypointContainer::RoutePoint>& VehicleWaypointContainer::route() {
    const Time& now = engine().time;
    if (now.frameCount == routeFrame_ && now.fixedTime == routeStep_) return route_;
    routeFrame_ = now.frameCount;
    routeStep_ = now.fixedTime;
    route_.clear();
    for (VehicleWaypoint* wp : waypoints()) route_.push_back({wp->transform().position(), wp->targetSpeed});
    return route_;
}

void VehicleWaypointContainer::Gather() {
    waypoints_.clear();
    refs_.clear();
    children_.clear();
    for (Transform* child : transform().children()) {
        // Children without a waypoint are recorded too, or the size check would fail on every
        // call.
        children_.push_back(child);
        if (auto* w = child->gameObject().GetComponent<VehicleWaypoint>()) {
            waypoints_.push_back(w);
            refs_.push_back(w);
        }
    }
}

}  // namespace gx
