#pragma once

#include <vector>

#include "game/missions/ParkArea.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

namespace gx {

class GameObject;
class MapTargetHandler;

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
    void OnCreate() override { HideBays(); }
    void OnFirstFrame() override;
    void OnDestroy() override;

private:
    void HideBays();
    void MissionStarted() { StartRoutine(ArriveNextFrame()); }
    Routine ArriveNextFrame();

    Ref<GameObject> shownBay_;
    bool subscribed_ = false;
};

}  // namespace gx
