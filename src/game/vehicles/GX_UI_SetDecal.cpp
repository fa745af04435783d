#include "game/vehicles/GX_UI_SetDecal.h"

#include <string>

#include "game/profile/GX_Keys.h"
#include "game/vehicles/GX_VehicleUpgrade_DecalManager.h"
#include "game/vehicles/ShopPurchase.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Platform.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehiclePackage.h"

namespace gx {

void GX_UI_SetDecal::Check() {
    purchased = Platform::Current().prefs().HasKey(keys::DecalBought(index));
    if (GameObject* b = buyButton.get()) b->SetActive(!purchased);
    if (Text* t = priceText.get()) t->text = purchased ? "" : std::to_string(price);
}

void GX_UI_SetDecal::SetDecal() {
    if (auto* manager = engine().FindObjectOfType<GX_VehicleUpgrade_DecalManager>())
        manager->SetDecalMaterial(index);
    Check();
}

void GX_UI_SetDecal::Buy() {
    if (!ShopPurchase(price, {{keys::DecalBought(index), keys::kFlagSet}}).SilentRefusal().Buy()) return;
    SetDecal();
    if (purchaseSound)
        VehiclePackage::NewAudioSource(gameObject(), "Decal Purchase", 0, 0, 1, purchaseSound, false, true,
                                       true);
}

}  // namespace gx
