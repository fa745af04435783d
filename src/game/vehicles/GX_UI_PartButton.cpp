#include "game/vehicles/GX_UI_PartButton.h"

#include <string>

#include "game/vehicles/GX_VehicleUpgrade_PartManager.h"
#include "game/vehicles/ShopPurchase.h"
#include "game/widgets/ButtonAudio.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Platform.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Text.h"

namespace gx {

void GX_UI_PartButton::OnEnable() {
    if (GX_VehicleUpgrade_PartManager* m = Manager(); m && index >= 0) key = m->NameOf(index);
    CheckOwned();
}

void GX_UI_PartButton::CheckOwned() {
    GX_VehicleUpgrade_PartManager* m = Manager();
    purchased = index == GX_VehicleUpgrade_PartManager::kNone || (m && m->Owns(index));
    Refresh();
}

void GX_UI_PartButton::Refresh() {
    if (GameObject* b = buyButton.get()) b->SetActive(!purchased);
    if (Text* t = priceText.get()) t->text = purchased ? "" : std::to_string(price);
}

void GX_UI_PartButton::PlaySelectSound() {
    if (ButtonAudio* audio = ButtonAudio::Instance.get())
        audio->PlayPartialSound(kSelectSound, 0, kSelectSoundSeconds);
}

void GX_UI_PartButton::ApplyOwned(GX_VehicleUpgrade_PartManager& manager) {
    manager.ApplyUpgrade(index);
    PlaySelectSound();
}

void GX_UI_PartButton::Select() {
    GX_VehicleUpgrade_PartManager* m = Manager();
    if (!m) return;
    if (purchased) {
        ApplyOwned(*m);
    } else {
        Buy();
    }
}

void GX_UI_PartButton::Buy() {
    GX_VehicleUpgrade_PartManager* m = Manager();
    if (!m) return;
    if (purchased) {
        ApplyOwned(*m);
        return;
    }
    // A button for a part this car lacks would charge for nothing.
    if (index < 0 || index >= m->PartCount()) {
        Log::Warning("shop: \"", m->CarName(), "\" has no part ", index, " for this button; nothing sold");
        return;
    }
    if (!ShopPurchase(price, {}, [&] {
             m->SaveUpgrade(index);
             m->ApplyUpgrade(index);
         }).Buy())
        return;
    purchased = true;
    Refresh();
    if (ButtonAudio* audio = ButtonAudio::Instance.get()) audio->PlaySound(kPurchaseSound);
}

void GX_UI_PartButton::Upgrade() {
    if (GX_VehicleUpgrade_PartManager* m = Manager()) m->Upgrade(index);
    CheckPurchase();
}

void GX_UI_PartButton::CheckPurchase() {
    GX_VehicleUpgrade_PartManager* m = Manager();
    if (m && Platform::Current().prefs().HasKey(m->SelectionKey()) && m->StoredSelection() == index)
        purchased = true;
    if (index == GX_VehicleUpgrade_PartManager::kNone) purchased = true;
    Refresh();
}

}  // namespace gx
