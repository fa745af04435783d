#include "game/vehicles/GX_UIModificationWheel.h"

#include "game/profile/GX_Keys.h"
#include "game/vehicles/GX_SelectableWheels.h"
#include "game/vehicles/GarageMenuManager.h"
#include "game/vehicles/ShopFeedback.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Platform.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace gx {
namespace {

constexpr int kWheelChangeSound = 5;
constexpr float kWheelChangeSoundLength = 1.1f;

}  // namespace

void GX_UIModificationWheel::OnCreate() {
    if (!button) button = GetComponent<Button>();
    if (!priceLabel) priceLabel = GetComponentInChildren<Text>(true);
    if (!priceImage && priceLabel)
        for (Transform* t = &priceLabel->transform(); t && !priceImage; t = t->parent())
            priceImage = t->gameObject().GetComponent<Image>();
    if (Button* b = button.get()) b->onClick.Subscribe(this, &GX_UIModificationWheel::OnClick);
}

Ref<GarageMenuManager> GX_UIModificationWheel::Garage() {
    if (!garage_) garage_ = GetComponentInParent<GarageMenuManager>();
    if (!garage_) garage_ = engine().FindObjectOfType<GarageMenuManager>();
    return garage_;
}

int GX_UIModificationWheel::Price() const {
    auto asset = GX_SelectableWheels::Instance();
    const Wheels* entry = asset ? asset->At(wheelIndex) : nullptr;
    return entry ? entry->price : 0;
}

bool GX_UIModificationWheel::Owned() const {
    return Platform::Current().prefs().HasKey(keys::OwnedWheel(wheelIndex));
}

void GX_UIModificationWheel::OnFrame() {
    if (Price() <= 0 && !Owned())
        engine().platform().prefs().SetInt(keys::OwnedWheel(wheelIndex), keys::kFlagSet);
    const bool owned = Owned();
    // The tag is the label's backdrop: hiding its picture leaves the label readable.
    if (Image* tag = priceImage.get(); tag && tag->enabled() == owned) tag->SetEnabled(!owned);
    const std::string shown = owned ? kUnlocked : std::to_string(Price());
    if (Text* label = priceLabel.get(); label && label->text != shown) label->text = shown;
}

void GX_UIModificationWheel::OnClick() {
    GarageMenuManager* garage = Garage().get();
    if (Owned()) {
        if (garage) garage->ChangeWheels(wheelIndex);
        ShopFeedback::PlayPartial(kWheelChangeSound, kWheelChangeSoundLength);
        return;
    }
    if (!garage || !garage->BuyProperty(Price(), keys::OwnedWheel(wheelIndex))) return;
    garage->ChangeWheels(wheelIndex);
    ShopFeedback::Play(ShopFeedback::kPurchaseSound);
}

}  // namespace gx
