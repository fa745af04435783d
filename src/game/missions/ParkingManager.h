#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

namespace gx {

class Collider;
class GameObject;
class MapTargetHandler;
class Transform;
class VehicleController;

// A trigger volume of a bay: the inside, or one of the side markers that must not be touched. The
// flag is set again every physics step a police car's body stays in it, so a car that was moved out
// and back without an exit in between is still seen.
class ParkAreaBoundary : public Component {
public:
    static constexpr const char* kCarTag = "PoliceCarCollider";

    bool carInArea = false;

protected:
    void OnFirstFrame() override { carInArea = false; }
    void OnTrigger(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};

// One bay. Parked means: the car's body wholly inside the lines (the bay's `insideSize` about its own
// origin, +z pointing from the entry to the back), clear of every marker, at most maxParkedSpeed; a
// bay to be backed into also wants the car facing out of it. Evaluated only while checkActive.
class ParkArea : public Component {
public:
    static constexpr float kMaxParkedSpeed = 5;     // km/h
    static constexpr float kReverseFacingSlack = 35;  // degrees off straight out of the bay

    Ref<ParkAreaBoundary> centerBoundary;
    std::vector<Ref<ParkAreaBoundary>> boundaries;
    Vector2 insideSize{3, 5.5f};  // width (x) and depth (z) between the lines, metres
    bool reverseIn = false;
    bool parkSuccess = false;
    float carSpeed = 0;
    bool checkActive = false;

    // Whether the car's body lies wholly inside the lines (and faces out for a reverse bay).
    bool Contains(const VehicleController& car) const;
    VehicleController* car() const;

protected:
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    Routine FetchCar();
    void Stop() { checkActive = false; }

    Ref<VehicleController> car_;
    bool subscribed_ = false;
};

// The parking mission: a bay per catalogue car under one parent; at the mission start the bay of the
// car being driven is shown and evaluated, and its sign plays.
class ParkingManager : public Component {
public:
    Ref<GameObject> carParkAreaParent;
    std::vector<Ref<GameObject>> carParkingAreas;
    Ref<GameObject> targetDestination;
    Ref<GameObject> carSpawnPoint;
    Ref<MapTargetHandler> mapTargetHandler;

    void ArrivedTargetDestination();
    // The bay of the car being driven (its place in the car catalogue; the gameplay manager's
    // selected index when the car is not in the catalogue); null before the mission starts.
    ParkArea* ActiveBay() const;
    int CurrentCarIndex() const;

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDestroy() override;

private:
    void MissionStarted() { StartRoutine(ArriveNextFrame()); }
    Routine ArriveNextFrame();

    Ref<GameObject> shownBay_;
    bool subscribed_ = false;
};

}  // namespace gx
