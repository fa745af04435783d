#include "game/vehicles/GX_VehicleUpgrade_Decal.h"

#include "game/profile/GX_Keys.h"
#include "game/vehicles/CarPaint.h"
#include "game/vehicles/GX_VehicleUpgrade_DecalManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Platform.h"
#include "platform/engine/Shape.h"
#include "platform/prefs/PrefsStore.h"

namespace gx {

void GX_VehicleUpgrade_Decal::Find() {
    if (!decalManager) decalManager = GetComponentInParent<GX_VehicleUpgrade_DecalManager>();
    if (!decalRenderer) decalRenderer = GetComponentInChildren<Shape>(true);
}

std::string GX_VehicleUpgrade_Decal::Key() const {
    return keys::DecalSlot(paint::CarNameOf(*this), gameObject().name());
}

void GX_VehicleUpgrade_Decal::Show(const MaterialPtr& material) {
    Find();
    if (Shape* r = decalRenderer.get(); r && material) r->material = material;
}

void GX_VehicleUpgrade_Decal::Initialize() {
    Find();
    lastSelected = Platform::Current().prefs().GetInt(Key(), keys::kNoSelection);
    GX_VehicleUpgrade_DecalManager* manager = decalManager.get();
    if (lastSelected == keys::kNoSelection || !manager) {
        ClearDecalWithoutSave();
        return;
    }
    if (lastSelected < 0 || lastSelected >= static_cast<int>(manager->materials.size())) {
        Log::Warning("decal \"", Key(), "\" = ", lastSelected, " has no picture; none shown");
        ClearDecalWithoutSave();
        return;
    }
    UpdateDecal(manager->materials[static_cast<std::size_t>(lastSelected)]);
}

void GX_VehicleUpgrade_Decal::UpdateDecal(const MaterialPtr& material) {
    Show(material);
    Platform::Current().prefs().SetInt(Key(), lastSelected);
}

void GX_VehicleUpgrade_Decal::ClearDecal() {
    Platform::Current().prefs().SetInt(Key(), keys::kNoSelection);
    ClearDecalWithoutSave();
}

void GX_VehicleUpgrade_Decal::ClearDecalWithoutSave() {
    Find();
    if (GX_VehicleUpgrade_DecalManager* manager = decalManager.get()) Show(manager->nullMaterial);
}

}  // namespace gx
