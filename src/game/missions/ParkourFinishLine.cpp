#include "game/missions/ParkourFinishLine.h"

#include "game/driving/GX_GameplayManager.h"
#include "game/missions/ParkourManager.h"
#include "platform/engine/GameObject.h"

namespace gx {

void ParkourFinishLine::OnCreate() {
    if (!course) course = GetComponentInParent<ParkourManager>();
}

void ParkourFinishLine::OnTrigger(Collider& other) {
    if (!ParkourManager::LocalPlayerCar(other)) return;
    GX_GameplayManager* match = GX_GameplayManager::Instance();
    if (!match || !match->raceStarted) return;
    // A car touching the line again (bouncing off the end wall) is not paid again.
    if (ParkourManager* c = course.get()) {
        if (c->completed) return;
        c->completed = true;
    }
    match->FinishRace_ParkourMode();
}

}  // namespace gx
