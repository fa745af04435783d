#include "game/vehicles/GX_VehicleUpgrade_DecalManager.h"

#include "game/vehicles/GX_VehicleUpgrade_Decal.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace gx {

void GX_VehicleUpgrade_DecalManager::Gather() {
    decal.clear();
    for (GX_VehicleUpgrade_Decal* d : gameObject().GetComponentsInChildren<GX_VehicleUpgrade_Decal>(true))
        decal.emplace_back(d);
}

void GX_VehicleUpgrade_DecalManager::Initialize() {
    Gather();
    for (const Ref<GX_VehicleUpgrade_Decal>& d : decal)
        if (d) d->Initialize();
}

void GX_VehicleUpgrade_DecalManager::DisableAll() {
    Gather();
    for (const Ref<GX_VehicleUpgrade_Decal>& d : decal)
        if (d) d->ClearDecalWithoutSave();
}

void GX_VehicleUpgrade_DecalManager::SetDecalMaterial(int index) {
    Gather();
    if (selectedIndex < 0 || selectedIndex >= static_cast<int>(decal.size()) ||
        !decal[static_cast<std::size_t>(selectedIndex)])
        return;
    GX_VehicleUpgrade_Decal& surface = *decal[static_cast<std::size_t>(selectedIndex)];
    if (index != -1 && (index < 0 || index >= static_cast<int>(materials.size()))) {
        Log::Warning("decals: there is no picture ", index, "; the surface keeps its decal");
        return;
    }
    surface.lastSelected = index;
    if (index == -1) {
        surface.ClearDecal();
    } else {
        surface.UpdateDecal(materials[static_cast<std::size_t>(index)]);
    }
}

}  // namespace gx
