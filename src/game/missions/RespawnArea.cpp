#include "game/missions/RespawnArea.h"

#include "game/missions/ParkourManager.h"
#include "game/missions/ParkourRespawnManager.h"
#include "platform/engine/GameObject.h"

namespace gx {

void RespawnArea::OnCreate() {
    if (!manager) manager = GetComponentInParent<ParkourRespawnManager>();
}

void RespawnArea::OnTrigger(Collider& other) {
    ParkourRespawnManager* m = manager.get();
    if (!m || !ParkourManager::LocalPlayerCar(other)) return;
    if (m->selectedAreaIndex < areaIndex) m->selectedAreaIndex = areaIndex;
}

}  // namespace gx
