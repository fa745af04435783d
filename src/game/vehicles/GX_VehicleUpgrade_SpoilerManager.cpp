#include "game/vehicles/GX_VehicleUpgrade_SpoilerManager.h"

#include "game/profile/GX_Keys.h"
#include "game/vehicles/GX_VehicleUpgrade_Spoiler.h"

namespace gx {

std::string GX_VehicleUpgrade_SpoilerManager::SelectionKey() const {
    return keys::SelectedSpoiler(CarName());
}

void GX_VehicleUpgrade_SpoilerManager::Paint(Color newColor, bool bought) {
    GatherParts();
    for (const Ref<GX_VehicleUpgrade_Spoiler>& s : spoiler)
        if (s) s->UpdatePaint(newColor, bought);
}

void GX_VehicleUpgrade_SpoilerManager::ShowPaint(Color newColor) {
    GatherParts();
    for (const Ref<GX_VehicleUpgrade_Spoiler>& s : spoiler)
        if (s) s->ShowPaint(newColor);
}

std::vector<GameObject*> GX_VehicleUpgrade_SpoilerManager::GatherParts() { return Gather(spoiler); }

}  // namespace gx
