#include "game/vehicles/GX_VehicleUpgrade_ExternalLightsManager.h"

#include "game/profile/GX_Keys.h"
#include "game/vehicles/GX_VehicleUpgrade_ExternalLights.h"

namespace gx {

std::string GX_VehicleUpgrade_ExternalLightsManager::SelectionKey() const {
    return keys::SelectedExternalLights(CarName());
}

std::vector<GameObject*> GX_VehicleUpgrade_ExternalLightsManager::GatherParts() { return Gather(lights); }

}  // namespace gx
