#include "game/missions/ParkourDeadZone.h"

#include "game/meta/Reklam.h"
#include "game/missions/ParkourManager.h"
#include "game/missions/ParkourRespawnManager.h"
#include "platform/engine/GameObject.h"

namespace gx {

void ParkourDeadZone::OnTrigger(Collider& other) {
    if (!ParkourManager::LocalPlayerCar(other)) return;
    auto* respawn = GetComponentInParent<ParkourRespawnManager>();
    if (!respawn) respawn = ParkourRespawnManager::Find(engine());
    if (respawn) respawn->RespawnPlayer();
    OnPlayerFell.Raise();
    Reklam::ShowInterstitial(engine());
}

}  // namespace gx
