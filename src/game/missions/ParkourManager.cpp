#include "game/missions/ParkourManager.h"

#include "game/driving/GX_PlayerManager.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"

namespace gx {

GX_PlayerManager* ParkourManager::LocalPlayerCar(const Collider& entering) {
    if (entering.layer() != LayerMask::kVehicle) return nullptr;
    auto* player = entering.GetComponentInParent<GX_PlayerManager>();
    return player && player->IsMine() ? player : nullptr;
}

}  // namespace gx
