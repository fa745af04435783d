#include "game/vehicles/GX_UIModificationColor.h"

#include <array>

#include "game/profile/GX_Keys.h"
#include "game/vehicles/GarageMenuManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Platform.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace gx {
namespace {

constexpr std::array<Color, 9> kPresets = {{
    {0.75f, 0.05f, 0.05f, 1},  // Red
    {0.4f, 0.22f, 0.1f, 1},    // Brown
    {0.95f, 0.95f, 0.95f, 1},  // White
    {0.1f, 0.5f, 0.15f, 1},    // Green
    {0.08f, 0.2f, 0.7f, 1},    // Blue
    {0.95f, 0.45f, 0.7f, 1},   // Pink
    {0.04f, 0.04f, 0.05f, 1},  // Black
    {0.8f, 0.1f, 0.5f, 1},     // DifferentPink
    {1, 0.8f, 0.05f, 1},       // RaceYellow
}};

}  // namespace

Color GX_UIModificationColor::ColorOf(pickedColor color) {
    const auto i = static_cast<size_t>(color);
    return i < kPresets.size() ? kPresets[i] : kPresets[0];
}

void GX_UIModificationColor::OnCreate() {
    colorIndex = static_cast<int>(_pickedColor);
    if (!priceLabel) priceLabel = GetComponentInChildren<Text>(true);
    if (!priceImage && priceLabel)
        for (Transform* t = &priceLabel->transform(); t && !priceImage; t = t->parent())
            priceImage = t->gameObject().GetComponent<Image>();
    if (Button* button = GetComponent<Button>())
        button->onClick.Subscribe(this, &GX_UIModificationColor::OnClick);
}

void GX_UIModificationColor::OnFrame() {
    PrefsStore& prefs = engine().platform().prefs();
    const std::string key = keys::OwnedColor(colorIndex);
    if (colorPrice <= 0 && !unlocked) {
        prefs.SetInt(key, keys::kFlagSet);
        unlocked = true;
    }
    unlocked = prefs.HasKey(key);
    // The tag is the label's backdrop: hiding its picture leaves the label readable.
    if (Image* tag = priceImage.get(); tag && tag->enabled() == unlocked) tag->SetEnabled(!unlocked);
    const std::string shown = unlocked ? kUnlocked : std::to_string(colorPrice);
    if (Text* label = priceLabel.get(); label && label->text != shown) label->text = shown;
}

void GX_UIModificationColor::OnClick() {
    // Slots are never sold here: only owned ones paint, free ones even before their first frame.
    if (colorPrice > 0 && !engine().platform().prefs().HasKey(keys::OwnedColor(colorIndex))) return;
    GarageMenuManager* garage = GetComponentInParent<GarageMenuManager>();
    if (!garage) garage = engine().FindObjectOfType<GarageMenuManager>();
    if (garage) garage->PaintCar(color());
}

}  // namespace gx
