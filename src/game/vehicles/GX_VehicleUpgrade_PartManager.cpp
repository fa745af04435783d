#include "game/vehicles/GX_VehicleUpgrade_PartManager.h"

#include "game/profile/GX_Keys.h"
#include "game/vehicles/CarPaint.h"
#include "platform/engine/Platform.h"
#include "platform/prefs/PrefsStore.h"

namespace gx {
namespace {

PrefsStore& Prefs() { return Platform::Current().prefs(); }

}  // namespace

std::vector<std::string> GX_VehicleUpgrade_PartManager::NamesTable(const char* prefix) {
    std::vector<std::string> names;
    for (int n = 1; n <= keys::kPartNameCount; ++n) names.push_back(keys::PartName(prefix, n));
    return names;
}

void GX_VehicleUpgrade_PartManager::Regather() {
    objects_.clear();
    for (GameObject* o : GatherParts()) objects_.emplace_back(o);
}

void GX_VehicleUpgrade_PartManager::Initialize() {
    Regather();
    CheckUpgrades();
}

int GX_VehicleUpgrade_PartManager::PartCount() {
    if (objects_.empty()) Regather();
    return static_cast<int>(objects_.size());
}

GameObject* GX_VehicleUpgrade_PartManager::PartObject(int index) {
    if (index < 0 || index >= PartCount()) return nullptr;
    return objects_[static_cast<std::size_t>(index)].get();
}

std::string GX_VehicleUpgrade_PartManager::CarName() const { return paint::CarNameOf(*this); }

std::string GX_VehicleUpgrade_PartManager::NameOf(int index) const {
    const std::vector<std::string>& names = Names();
    return index >= 0 && index < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(index)]
                                                                : std::string();
}

std::optional<std::string> GX_VehicleUpgrade_PartManager::PurchaseKey(int index) const {
    std::string name = NameOf(index);
    if (name.empty()) return std::nullopt;
    return keys::Concat(CarName(), name);
}

bool GX_VehicleUpgrade_PartManager::Owns(int index) {
    if (index == kNone) return true;
    PartCount();  // exhaust names come from the gathered parts
    std::optional<std::string> key = PurchaseKey(index);
    return key && Prefs().HasKey(*key);
}

int GX_VehicleUpgrade_PartManager::StoredSelection() const {
    return Prefs().GetInt(SelectionKey(), keys::kNoSelection);
}

void GX_VehicleUpgrade_PartManager::Show(int index) {
    const int shown = index == kNone ? DefaultShown() : index;
    for (int i = 0; i < PartCount(); ++i)
        if (GameObject* part = PartObject(i)) part->SetActive(i == shown);
}

void GX_VehicleUpgrade_PartManager::CheckUpgrades() {
    const bool dealer = Prefs().GetInt(keys::kMenuIndex, keys::kMenuIndexDefault) == keys::kMenuIndexDealer;
    selectedIndex = dealer ? kNone : StoredSelection();
    Show(selectedIndex);
}

void GX_VehicleUpgrade_PartManager::ApplyUpgrade(int index) {
    selectedIndex = index;
    Show(index);
    Prefs().SetInt(SelectionKey(), selectedIndex);
}

void GX_VehicleUpgrade_PartManager::SaveUpgrade(int index) {
    if (std::optional<std::string> key = PurchaseKey(index)) Prefs().SetInt(*key, keys::kFlagSet);
}

void GX_VehicleUpgrade_PartManager::DisableAll() {
    Regather();
    for (const Ref<GameObject>& part : objects_)
        if (GameObject* o = part.get()) o->SetActive(false);
}

}  // namespace gx
