#include "game/missions/SPMissionManager.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Platform.h"
#include "platform/net/RoomClient.h"

namespace gx {

void SPMissionManager::OnCreate() {
    // Online room games have no missions.
    const RoomClient& room = engine().platform().room();
    if (room.InRoom() && !room.OfflineMode()) {
        engine().Destroy(&gameObject());
        return;
    }
    Instance = this;
    // Listeners subscribe when enabled, which comes after every creation in the scene.
    OnMissionStarted.Clear();
    OnSuccessMission.Clear();
    OnFailMission.Clear();
}

void SPMissionManager::OnDestroy() {
    if (Instance.get() != this) return;
    Instance = nullptr;
    // A scene change discards the manager together with every subscriber.
    OnMissionStarted.Clear();
    OnSuccessMission.Clear();
    OnFailMission.Clear();
}

void SPMissionManager::StartMission() { OnMissionStarted.Raise(); }

void SPMissionManager::InvokeSuccess() {
    OnFailMission.Clear();
    OnSuccessMission.Raise();
}

void SPMissionManager::InvokeFail() {
    OnSuccessMission.Clear();
    OnFailMission.Raise();
}

}  // namespace gx
