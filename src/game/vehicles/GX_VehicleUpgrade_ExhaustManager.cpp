#include "game/vehicles/GX_VehicleUpgrade_ExhaustManager.h"

#include "game/profile/GX_Keys.h"
#include "game/vehicles/GX_VehicleUpgrade_Exhaust.h"
#include "platform/engine/Platform.h"
#include "platform/prefs/PrefsStore.h"

namespace gx {

std::string GX_VehicleUpgrade_ExhaustManager::SelectionKey() const {
    return keys::SelectedExhaust(CarName());
}

std::string GX_VehicleUpgrade_ExhaustManager::NameOf(int index) const {
    if (index < 0 || index >= static_cast<int>(exhausts.size())) return "";
    const GX_VehicleUpgrade_Exhaust* e = exhausts[static_cast<std::size_t>(index)].get();
    return e ? e->gameObject().name() : "";
}

const std::vector<std::string>& GX_VehicleUpgrade_ExhaustManager::Names() const {
    static const std::vector<std::string> none;
    return none;
}

void GX_VehicleUpgrade_ExhaustManager::ShowOriginal(bool shown) {
    for (const Ref<GameObject>& o : originalExhausts)
        if (GameObject* pipe = o.get()) pipe->SetActive(shown);
}

void GX_VehicleUpgrade_ExhaustManager::CheckUpgrades() {
    GX_VehicleUpgrade_PartManager::CheckUpgrades();
    // With no choice the original exhaust keeps the state the car was built with.
    if (selectedIndex != kNone && PartObject(selectedIndex)) ShowOriginal(false);
}

void GX_VehicleUpgrade_ExhaustManager::ApplyUpgrade(int index) {
    selectedIndex = index;
    Show(index);
    ShowOriginal(index == kNone);
    Platform::Current().prefs().SetInt(SelectionKey(), selectedIndex);
}

void GX_VehicleUpgrade_ExhaustManager::SaveUpgrade(int index) {
    PrefsStore& prefs = Platform::Current().prefs();
    PartCount();  // the names come from the gathered parts
    if (index != kNone)
        if (std::optional<std::string> key = PurchaseKey(index)) prefs.SetInt(*key, keys::kFlagSet);
    prefs.SetInt(keys::OriginalExhaust(CarName()), index == kNone ? 1 : 0);
}

std::vector<GameObject*> GX_VehicleUpgrade_ExhaustManager::GatherParts() { return Gather(exhausts); }

}  // namespace gx
