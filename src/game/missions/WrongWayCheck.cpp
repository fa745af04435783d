/*
 * Turns a car's trigger entry into race progress: other players' cars are filtered out, then the
 * gate is compared with the one due next. Progress lives in the gameplay manager and is shared by
 * the gates, so a gate keeps no record of its own.
 */
#include "game/missions/WrongWayCheck.h"

#include "game/driving/GX_GameplayManager.h"
#include "game/driving/GX_PlayerManager.h"
#include "game/missions/FinishLine.h"
#include "game/widgets/MapTargetHandler.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"

namespace gx {

void WrongWayCheck::OnTrigger(Collider& other) {
    if (other.layer() != LayerMask::kVehicle) return;
    auto* player = other.GetComponentInParent<GX_PlayerManager>();
    // Each device judges only its own car.
    if (!player || !player->IsMine()) return;
    Pass(*player);
}

void WrongWayCheck::Pass(GX_PlayerManager& player) {
    GX_GameplayManager* manager = GX_GameplayManager::Instance();
    if (!manager) return;
    // With 5 gates, last passed 3 makes 4 due, and last passed 4 wraps to 0.
    int expected = ExpectedGate(manager->lastPassedCheckPointIndex, manager->totalCheckpointNumber);
    // A wrong gate leaves the index alone, so the same gate stays due.
    if (checkPoint != expected) {
        player.OnWrongWay();
        return;
    }
    manager->lastPassedCheckPointIndex = checkPoint;
    player.OnRightWay();
    if (isFinishLine)
        if (auto* line = GetComponent<FinishLine>()) line->OnPassedFinishLine(&player);
    // The minimap (and the autopilot) head for the next gate.
    if (player.raceCompleted) return;
    NavigateTo(engine(), ExpectedGate(checkPoint, manager->totalCheckpointNumber));
}

void WrongWayCheck::NavigateTo(Engine& engine, int gateNumber) {
    MapTargetHandler* target = MapTargetHandler::Find(engine);
    if (!target) return;
    // The first gate with that number wins; without a match the old target stays.
    for (WrongWayCheck* gate : engine.FindObjectsOfType<WrongWayCheck>())
        if (gate->checkPoint == gateNumber) {
            target->SetNewDestination(&gate->transform());
            return;
        }
}

}  // namespace gx
