#include "game/vehicles/GX_VehicleUpgrade_SirenManager.h"

#include "game/profile/GX_Keys.h"
#include "game/vehicles/GX_VehicleUpgrade_Siren.h"

namespace gx {

std::string GX_VehicleUpgrade_SirenManager::SelectionKey() const { return keys::SelectedSiren(CarName()); }

std::vector<GameObject*> GX_VehicleUpgrade_SirenManager::GatherParts() { return Gather(sirens); }

}  // namespace gx
