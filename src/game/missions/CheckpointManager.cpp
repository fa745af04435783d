#include "game/missions/CheckpointManager.h"

#include "game/driving/GX_GameplayManager.h"
#include "game/missions/MissionClock.h"
#include "game/missions/SPMissionManager.h"
#include "game/widgets/ButtonAudio.h"
#include "game/widgets/MapTargetHandler.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehiclePackage.h"

namespace gx {
namespace {
constexpr int kCheckpointSound = 20;
}

// The local player's car: traffic cars are vehicles too, so the first vehicle found is no guide.
Transform* CheckpointManager::Player() {
    if (!playerTr) {
        VehicleController* car = nullptr;
        if (GX_GameplayManager* manager = GX_GameplayManager::Instance())
            car = manager->currentPlayerCar.get();
        if (!car) car = engine().System<VehiclePackage>().ActivePlayerVehicle();
        if (car) playerTr = &car->gameObject();
    }
    return playerTr ? &playerTr->transform() : nullptr;
}

void CheckpointManager::OnFirstFrame() {
    active = false;
    Player();
    if (!mapTargetHandler) mapTargetHandler = MapTargetHandler::Find(engine());
    if (SPMissionManager* missions = SPMissionManager::Instance.get())
        missions->SetCheckpointInfo(-1, checkpointCount());
    targetWaypointIndex = 0;
    for (auto& ref : waypointsTr)
        if (GameObject* o = ref.get()) o->SetActive(false);
    if (waypointsTr.empty()) {
        Log::Error("checkpoint run \"", gameObject().name(), "\" has no checkpoints");
        return;
    }
    currentWaypointTr = waypointsTr.front();
    // Set only on this path: a run with an empty list returns above without subscribing, and
    // OnDestroy then has nothing to undo.
    subscribed_ = true;
    SPMissionManager::OnMissionStarted.Subscribe(this, &CheckpointManager::MissionStarted);
    SPMissionManager::OnFailMission.Subscribe(this, &CheckpointManager::MissionEnded);
    SPMissionManager::OnSuccessMission.Subscribe(this, &CheckpointManager::MissionEnded);
}

void CheckpointManager::OnDestroy() {
    if (!subscribed_) return;
    subscribed_ = false;
    SPMissionManager::OnMissionStarted.Unsubscribe(this, &CheckpointManager::MissionStarted);
    SPMissionManager::OnFailMission.Unsubscribe(this, &CheckpointManager::MissionEnded);
    SPMissionManager::OnSuccessMission.Unsubscribe(this, &CheckpointManager::MissionEnded);
}

void CheckpointManager::MissionStarted() {
    StartRoutine(ShowCurrentNextFrame());
    active = true;
    if (MapTargetHandler* map = mapTargetHandler.get(); map && currentWaypointTr)
        map->SetNewDestination(&currentWaypointTr->transform());
}

Routine CheckpointManager::ShowCurrentNextFrame() {
    // The caller sets active after starting this routine, and the mission can end during the wait,
    // so the flag is read only afterwards.
    co_await WaitFrames(1);
    if (active) ShowCurrent(true);
}

void CheckpointManager::ShowCurrent(bool shown) {
    if (GameObject* o = currentWaypointTr.get()) o->SetActive(shown);
}

void CheckpointManager::OnFrame() {
    if (!active) return;
    Transform* player = Player();
    GameObject* target = currentWaypointTr.get();
    if (!player || !target) return;
    distance = Vector3::Distance(target->transform().position(), player->position());
    if (distance <= minDist) Reached();
}

void CheckpointManager::Reached() {
    ShowCurrent(false);
    size_t index = static_cast<size_t>(targetWaypointIndex);
    // A bonus list shorter than the checkpoint list is allowed; the checkpoints beyond its end add
    // 0 seconds.
    float bonus = index < increasedTimeAmounts.size() ? increasedTimeAmounts[index] : 0;
    if (MissionClock* clock = MissionClock::Instance.get()) clock->IncreaseRemainingTime(bonus);
    SPMissionManager* missions = SPMissionManager::Instance.get();
    // Sent before the increment because the label adds one itself: the first of five checkpoints
    // sends 0 and reads "1/5".
    if (missions) missions->SetCheckpointInfo(targetWaypointIndex, checkpointCount());
    ++targetWaypointIndex;
    if (targetWaypointIndex >= checkpointCount()) {
        // Cleared here as well as by the success event, which is not raised without a mission
        // manager. Left set, the next frame would test the last checkpoint again and count past
        // the end.
        active = false;
        if (MapTargetHandler* map = mapTargetHandler.get()) map->DisableNavigation();
        if (missions) missions->InvokeSuccess();
        return;
    }
    if (ButtonAudio* sound = ButtonAudio::Instance.get()) sound->PlaySound(kCheckpointSound);
    currentWaypointTr = waypointsTr[static_cast<size_t>(targetWaypointIndex)];
    ShowCurrent(true);
    if (MapTargetHandler* map = mapTargetHandler.get(); map && currentWaypointTr)
        map->SetNewDestination(&currentWaypointTr->transform());
}

}  // namespace gx
