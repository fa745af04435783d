#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

namespace gx {

class MapTargetHandler;
class GameObject;
class Transform;

// A timed checkpoint run: the car reaches the checkpoints one after the other, each adds its bonus
// seconds to the mission clock, and the last one passes the mission. Only the current checkpoint is
// shown and tested.
class CheckpointManager : public Component {
public:
    bool active = false;
    int targetWaypointIndex = 0;
    float minDist = 8;  // metres from a checkpoint's centre that count as reaching it
    float distance = 0;
    std::vector<Ref<GameObject>> waypointsTr;  // in driving order; shown only while current
    std::vector<float> increasedTimeAmounts;   // bonus seconds, one per checkpoint
    Ref<GameObject> currentWaypointTr;
    Ref<GameObject> playerTr;
    Ref<GameObject> carSpawnPoint;
    Ref<MapTargetHandler> mapTargetHandler;

    int checkpointCount() const { return static_cast<int>(waypointsTr.size()); }

protected:
    // Before the clock in every frame: reaching the last checkpoint as time runs out wins.
    int ExecutionOrder() const override { return -10; }
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    void MissionStarted();
    void MissionEnded() { active = false; }
    void Reached();
    void ShowCurrent(bool shown);
    Routine ShowCurrentNextFrame();
    Transform* Player();

    bool subscribed_ = false;
};

}  // namespace gx
