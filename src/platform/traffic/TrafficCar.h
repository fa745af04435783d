#pragma once

#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/nav/RoadNetwork.h"

namespace gx {

class Rigidbody;

// A traffic car: drives the lanes of the road graph waypoint by waypoint, picks a turn at random
// where a lane ends at an intersection, takes corners slowly and stops behind whatever is ahead.
// It moves kinematically every physics step. On a network copy (not driven locally) it stands still
// and takes its pose from the network.
class TrafficCar : public Component {
public:
    static constexpr int kTrafficLayer = 11;

    Ref<RoadNetwork> network;  // the scene's road network when left empty
    float maxSpeed = 11;       // m/s
    float cornerSpeed = 5;     // m/s through turns
    float acceleration = 3;    // m/s²
    float braking = 8;         // m/s²
    float lookAhead = 16;      // metres checked for something ahead
    float stopGap = 5;         // metres kept behind it
    float turnRate = 5;        // how quickly the heading follows the lane, per second
    float sensorHeight = 0.7f;

    // Puts the car on a waypoint, heading along one of its edges. False for an unknown waypoint or
    // one no edge leaves.
    bool PlaceOnNode(int node);
    int fromNode() const { return from_; }
    int toNode() const { return to_; }

    // Its own driving; while disabled it brakes to a stop and stays on its lane.
    bool drivingEnabled() const { return drivingEnabled_; }
    void SetDrivingEnabled(bool enabled) { drivingEnabled_ = enabled; }
    // False on the copies of other clients, whose pose the network sets. A copy that is handed back
    // drives on from the lane nearest to where it stands.
    bool isDrivenLocally() const { return drivenLocally_; }
    void SetDrivenLocally(bool local);

    float speed() const { return speed_; }
    Vector3 velocity() const;
    Rigidbody* rigidbody() const;
    // A network copy's pose: placed at once, moving with the received velocity.
    void SetNetworkPose(Vector3 position, Quaternion rotation, Vector3 velocity);

    // Distance to the nearest thing ahead within lookAhead, or lookAhead when the way is clear.
    float ObstacleDistance() const { return Sense().distance; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnPhysicsStep() override;

private:
    struct Ahead {
        float distance;
        const TrafficCar* car;  // the traffic car in the way, if that is what is nearest
    };
    Ahead Sense() const;
    Ahead SenseTraffic() const;
    bool SenseByRay(Ahead& nearest) const;
    Ahead SenseWhileDriving();
    const RoadGraph* Graph();
    int PickNext(int node) const;
    float TargetSpeed(float obstacle) const;
    void Drive(float dt);
    void Move(float distance);
    Vector3 EdgeDirection(int from, int to) const;
    void ResumeFromPose();

    const RoadGraph* graph_ = nullptr;
    int from_ = -1, to_ = -1, next_ = -1;
    float progress_ = 0;  // metres along the current edge
    float speed_ = 0;
    float stuckSeconds_ = 0;
    float ignoreObstaclesSeconds_ = 0;
    const TrafficCar* blocker_ = nullptr;  // only compared, never followed: it may be gone
    int raySkips_ = 0;                     // steps left before the next ray while the way was clear
    bool rayClear_ = true;                 // the last ray found nothing
    Vector3 networkVelocity_;
    bool drivingEnabled_ = true;
    bool drivenLocally_ = true;
};

}  // namespace gx
