#include "game/missions/ChaseManager.h"

#include "platform/engine/GameObject.h"
#include "platform/vehicle/VehicleWaypoint.h"
#include "platform/vehicle/VehicleWaypointContainer.h"

namespace gx {

void ChaseManager::ApplyRouteSpeeds() {
    if (!route) route = GetComponentInChildren<VehicleWaypointContainer>(true);
    VehicleWaypointContainer* container = route.get();
    if (!container) return;
    for (VehicleWaypoint* wp : container->waypoints()) {
        switch (wp->type) {
            case VehicleWaypoint::WaypointType::Acceleration:
                wp->targetSpeed = accelerationSpeed;
                break;
            case VehicleWaypoint::WaypointType::Deceleration:
                wp->targetSpeed = decelerationSpeed;
                break;
            default:
                break;  // another type keeps the speed it was given
        }
    }
}

}  // namespace gx
