#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace gx {

class ChaseAIManager;
class MapTargetHandler;
class ParkArea;
class VehicleAIDriver;
class VehicleController;

// Drives the local player's car to the navigation target as a careful player would: the vehicle
// package's AI driver follows the road navigator's route (the right-hand lanes of the road graph) to
// the map target handler's destination, slows for corners and for the end of the route, eases off
// behind a traffic car ahead, and backs out or rights the car when it is stuck. Without a destination
// it holds the car still. Disengaging hands the car back the controls it had.
//
// In a parking mission it parks in the shown bay: along the bay's axis and in nose first, or, for a bay
// to be backed into, across the bay's mouth, away from it along its axis and back in. In a chase it
// follows the route to the fleeing car, rams it once close behind it (along its trail, so it turns where
// the fleeing car turned), drops back while a hit
// would not count, and does not wait behind traffic.
//
// It sits on the scene's navigation object, next to the map target handler, and follows whichever car
// the gameplay manager holds as the local one.
class GX_Autopilot : public Component {
public:
    Ref<MapTargetHandler> targetHandler;  // the one on this object, or the scene's, when empty
    Ref<VehicleController> car;           // the gameplay manager's local car when empty
    float cruiseSpeed = 80;               // km/h on a clear straight road
    float arrivalSpeed = 20;              // km/h it passes the target with, then stops
    float cornerGrip = 0.7f;              // g it allows itself in corners, short of what the tyres hold
    float targetReach = 15;               // metres: a target this far off the route's end is driven to
    float trafficLookAhead = 32;          // metres checked ahead for traffic
    float trafficGap = 8;                 // metres kept to the car ahead
    float trafficPatience = 8;            // seconds it waits behind a car before pushing on
    float chaseSpeed = 115;               // km/h on a clear straight while chasing
    float ramDistance = 45;               // metres: a fleeing car this close ahead is rammed
    float ramCloseSpeed = 25;             // km/h faster than the fleeing car it hits it with
    float parkingSpeed = 12;              // km/h on the way to a bay
    float reversingSpeed = 6;             // km/h backing into a bay

    // The scene's autopilot (inactive ones included); null when the scene has none.
    static GX_Autopilot* Find(Engine& engine);

    void SetEngaged(bool on);
    bool engaged() const { return engaged_; }
    // The driver on the car while engaged; null otherwise.
    VehicleAIDriver* driver() const;
    VehicleController* DrivenCar() const;

protected:
    void OnFrame() override;
    void OnDisable() override;

private:
    MapTargetHandler* Handler();
    VehicleAIDriver* TakeOver(VehicleController& car);
    void Release();
    std::vector<Vector3> RouteToTarget();
    float TrafficSpeedLimit(const VehicleController& car);
    void Overtake(const VehicleController& car, std::vector<Vector3>& route);
    ParkArea* ShownBay();
    ChaseAIManager* Quarry();
    void Park(VehicleAIDriver& ai, const VehicleController& car, ParkArea& bay);
    void Chase(VehicleAIDriver& ai, const VehicleController& car, ChaseAIManager& quarry);

    bool engaged_ = false;
    Ref<VehicleAIDriver> driver_;
    float waitedBehindTraffic_ = 0;
    Ref<ParkArea> plannedBay_;  // the bay the manoeuvre in hand was planned for
    Ref<ChaseAIManager> trailOf_;
    std::vector<Vector3> trail_;  // the fleeing car's recent positions, oldest first
    float overtakeLeft_ = 0;      // seconds it goes on overtaking
};

}  // namespace gx
