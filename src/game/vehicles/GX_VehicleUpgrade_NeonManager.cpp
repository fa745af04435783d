#include "game/vehicles/GX_VehicleUpgrade_NeonManager.h"

#include "game/profile/GX_Keys.h"
#include "game/vehicles/GX_VehicleUpgrade_Neon.h"
#include "platform/engine/Platform.h"
#include "platform/prefs/PrefsStore.h"

namespace gx {

std::string GX_VehicleUpgrade_NeonManager::SelectionKey() const { return keys::SelectedNeon(CarName()); }

std::string GX_VehicleUpgrade_NeonManager::NameOf(int index) const {
    const char* color = keys::NeonColorName(index);
    return color ? color : "";
}

const std::vector<std::string>& GX_VehicleUpgrade_NeonManager::Names() const {
    static const std::vector<std::string> names(keys::kNeonColors.begin(), keys::kNeonColors.end());
    return names;
}

void GX_VehicleUpgrade_NeonManager::Upgrade(int index) {
    selectedIndex = index;
    Show(index);
    if (std::optional<std::string> key = PurchaseKey(index))
        Platform::Current().prefs().SetInt(*key, keys::kFlagSet);
    Platform::Current().prefs().SetInt(SelectionKey(), selectedIndex);
}

std::vector<GameObject*> GX_VehicleUpgrade_NeonManager::GatherParts() { return Gather(neon); }

}  // namespace gx
