#include "game/vehicles/GX_UIModificationColorWheel.h"

#include <algorithm>
#include <string>

#include "game/vehicles/CarPaint.h"
#include "game/vehicles/GX_VehicleUpgrade_PaintManager.h"
#include "game/vehicles/GX_VehicleUpgrade_SpoilerManager.h"
#include "game/vehicles/ShopPurchase.h"
#include "game/widgets/ButtonAudio.h"
#include "game/widgets/DraggableUIElement.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Platform.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/Text.h"

namespace gx {
namespace {

float Brightest(Color c) { return std::max({c.r, c.g, c.b}); }

void SetShown(const Ref<Image>& image, bool shown) {
    if (image) image->gameObject().SetActive(shown);
}

std::string PriceText(int price) {
    std::string text = GX_UIModificationColorWheel::kPriceFormat;
    text.replace(text.find("{0}"), 3, std::to_string(price));
    return text;
}

}  // namespace

GameObject* GX_UIModificationColorWheel::Car() {
    if (menu) currentCar = menu();
    return currentCar.get();
}

void GX_UIModificationColorWheel::OnEnable() {
    if (initialised_) return;
    Car();
    if (handle) handle->OnDragging.Subscribe(this, &GX_UIModificationColorWheel::OnHandleDragged);
    if (blackBar) blackBar->gameObject().SetActive(false);
}

void GX_UIModificationColorWheel::OnFirstFrame() {
    if (initialised_) return;
    if (priceLabel) priceLabel->text = PriceText(colorPrice);
    initialised_ = true;
}

void GX_UIModificationColorWheel::OnDisable() {
    initialised_ = false;
    if (handle) handle->OnDragging.Unsubscribe(this, &GX_UIModificationColorWheel::OnHandleDragged);
}

Color GX_UIModificationColorWheel::SampleUnderHandle() const {
    if (!handle || !colorWheel) return {};
    const auto* wheelRect = colorWheel->GetComponent<RectTransform>();
    const SpriteAtlas::Texture* picture = Platform::Current().sprites().FindTexture(colorWheel->sprite);
    if (!wheelRect || !picture || picture->width <= 0 || picture->height <= 0) return {};
    const Rect r = wheelRect->GetCanvasRect();
    if (r.width <= 0 || r.height <= 0) return {};
    // The handle in the picture's local space, from its pivot; u and v count from the lower left.
    const Vector2 local = handle->CanvasPosition() - CanvasPivot(*wheelRect);
    const auto w = static_cast<float>(picture->width), h = static_cast<float>(picture->height);
    const int u = static_cast<int>((local.x + r.width * wheelRect->pivot.x) * w / r.width);
    const int v = static_cast<int>((local.y + r.height * wheelRect->pivot.y) * h / r.height);
    // The frame's far edges lie one pixel past the picture; the rows are stored from the top.
    const int x = std::clamp(u, 0, picture->width - 1);
    const int row = picture->height - 1 - std::clamp(v, 0, picture->height - 1);
    const std::size_t at = (static_cast<std::size_t>(row) * static_cast<std::size_t>(picture->width) +
                            static_cast<std::size_t>(x)) *
                           4;
    const auto channel = [&](std::size_t i) { return static_cast<float>(picture->rgba[at + i]) / 255.f; };
    return {channel(0), channel(1), channel(2), channel(3)};
}

void GX_UIModificationColorWheel::OnHandleDragged() { Pick(SampleUnderHandle()); }

void GX_UIModificationColorWheel::ShowColor(Color color) { Pick(color); }

void GX_UIModificationColorWheel::Pick(Color sample) {
    selectedColor_ = baseColor_ = outputColor = sample;
    if (handleMiddle) handleMiddle->color = {sample.r, sample.g, sample.b, 0.5f};
    if (GameObject* car = Car()) currentColor_ = paint::StoredBodyColor(car->name());
    if (!ComparePrice() || !blackBar) return;
    blackBar->gameObject().SetActive(true);
    blackBar->minValue = 0;
    blackBar->maxValue = Brightest(selectedColor_);
    blackBar->SetValueWithoutNotify(blackBar->maxValue);
}

void GX_UIModificationColorWheel::ChangeGrayScale() {
    if (!blackBar) return;
    const float s = blackBar->value(), m = Brightest(baseColor_);
    // A black pick stays black at every brightness.
    const float k = m > 0 ? s / m : 0;
    selectedColor_ = {baseColor_.r * k, baseColor_.g * k, baseColor_.b * k, 1};
    outputColor = selectedColor_;
    ComparePrice();
}

bool GX_UIModificationColorWheel::ComparePrice() {
    const bool differs = !paint::Same(selectedColor_, currentColor_);
    SetShown(priceImage, differs);
    return differs;
}

void GX_UIModificationColorWheel::BuyColor() {
    GameObject* car = Car();
    if (!car) return;
    currentColor_ = paint::StoredBodyColor(car->name());
    if (paint::IsEmpty(outputColor) || paint::Same(outputColor, currentColor_)) return;
    const Color bought = outputColor;
    auto* paints = car->GetComponentInChildren<GX_VehicleUpgrade_PaintManager>(true);
    auto* spoilers = car->GetComponentInChildren<GX_VehicleUpgrade_SpoilerManager>(true);
    const std::string carName = car->name();
    // The coins and the colour are saved together: a crash never keeps one without the other.
    if (!ShopPurchase(colorPrice, {}, [&] {
             if (paints)
                 paints->Paint(bought, true);
             else
                 paint::StoreBodyColor(carName, bought, true);
             if (spoilers) spoilers->Paint(bought, true);
         }).Buy())
        return;
    currentColor_ = bought;
    if (ButtonAudio* audio = ButtonAudio::Instance.get()) audio->PlaySound(kBoughtSound, kBoughtSoundStart);
    SetShown(priceImage, false);
}

}  // namespace gx
