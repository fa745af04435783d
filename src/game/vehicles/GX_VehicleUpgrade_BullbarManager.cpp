#include "game/vehicles/GX_VehicleUpgrade_BullbarManager.h"

#include "game/profile/GX_Keys.h"
#include "game/vehicles/GX_VehicleUpgrade_Bullbar.h"

namespace gx {

std::string GX_VehicleUpgrade_BullbarManager::SelectionKey() const {
    return keys::SelectedBullbar(CarName());
}

std::vector<GameObject*> GX_VehicleUpgrade_BullbarManager::GatherParts() { return Gather(bullbars); }

}  // namespace gx
