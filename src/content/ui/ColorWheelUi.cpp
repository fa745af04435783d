#include "content/ui/ColorWheelUi.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "content/ui/UiKit.h"
#include "game/vehicles/GX_UIModificationColorWheel.h"
#include "game/widgets/DraggableUIElement.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/JsonFields.h"
#include "platform/engine/Platform.h"
#include "platform/engine/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/Text.h"

namespace gx::content {
namespace {

// Hue in turns (0..1), saturation 0..1, full value.
Color Hue(float hue, float saturation) {
    const float h = hue * 6;
    const auto channel = [&](float shift) {
        const float k = std::fmod(shift + h, 6.f);
        const float missing = std::clamp(std::min(k, 4 - k), 0.f, 1.f);  // 1 where the hue lacks this primary
        return 1 - saturation * missing;
    };
    return {channel(5), channel(3), channel(1), 1};
}

std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); }

ColorWheelSettings Settings() {
    auto settings = Resources::Load<ColorWheelSettings>(ColorWheelSettings::kResourceName);
    return settings ? *settings : ColorWheelSettings{};  // a missing asset is logged by the loader
}

}  // namespace

std::optional<ColorWheelSettings> ColorWheelSettings::FromJson(const nlohmann::json& j, std::string& error) {
    ColorWheelSettings s;
    if (!json::Field(j, "price", s.price, error) || !json::Field(j, "pictureSize", s.pictureSize, error))
        return std::nullopt;
    if (s.pictureSize < 8 || s.pictureSize > 2048) {
        error = "\"pictureSize\" must be between 8 and 2048";
        return std::nullopt;
    }
    return s;
}

std::vector<std::uint8_t> ColorWheelPixels(int size) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4);
    const float radius = static_cast<float>(size) / 2;
    for (int row = 0; row < size; ++row) {
        for (int x = 0; x < size; ++x) {
            // Pixel centres, y up from the middle.
            const float dx = static_cast<float>(x) + 0.5f - radius;
            const float dy = radius - (static_cast<float>(row) + 0.5f);
            const float distance = std::sqrt(dx * dx + dy * dy) / radius;
            float turn = std::atan2(dy, dx) / (2 * std::numbers::pi_v<float>);
            if (turn < 0) turn += 1;
            const Color c = Hue(turn, std::min(distance, 1.f));
            std::uint8_t* p = &rgba[(static_cast<std::size_t>(row) * static_cast<std::size_t>(size) +
                                     static_cast<std::size_t>(x)) *
                                    4];
            p[0] = Byte(c.r);
            p[1] = Byte(c.g);
            p[2] = Byte(c.b);
            p[3] = distance <= 1 ? 255 : 0;
        }
    }
    return rgba;
}

void RegisterColorWheelSprite(SpriteAtlas& atlas, int size) {
    if (atlas.FindTexture(kColorWheelSprite)) return;
    atlas.SetTexture(kColorWheelSprite, size, size, ColorWheelPixels(size));
}

GX_UIModificationColorWheel* BuildColorWheel(Engine& engine, Transform& parent,
                                             std::function<GameObject*()> currentCar) {
    const ColorWheelSettings settings = Settings();
    RegisterColorWheelSprite(engine.platform().sprites(), settings.pictureSize);
    Engine::ConstructionScope scope(engine);  // every reference is set before the picker is enabled

    GameObject* root = MakePanel(engine, "ColorPicker", &parent, Place::Fill(), {0, 0, 0, 0});
    Transform* r = &root->transform();
    root->GetComponent<Image>()->raycastTarget = false;

    GameObject* wheelObject =
        MakePanel(engine, "ColorWheel", r, {{0.5f, 0.5f}, {0, 60}, {360, 360}}, Color::White());
    auto* picture = wheelObject->GetComponent<Image>();
    picture->sprite = kColorWheelSprite;
    picture->raycastTarget = false;

    GameObject* handleObject = MakePanel(engine, "Handle", &wheelObject->transform(),
                                         {{0.5f, 0.5f}, {}, {44, 44}}, {0.05f, 0.05f, 0.05f, 0.9f});
    auto* handle = handleObject->AddComponent<DraggableUIElement>();
    handle->frameImage = picture;
    auto* middle =
        MakePanel(engine, "Middle", &handleObject->transform(), {{0.5f, 0.5f}, {}, {28, 28}}, {1, 1, 1, 0.5f})
            ->GetComponent<Image>();
    middle->raycastTarget = false;

    auto* slider = MakePanel(engine, "BrightnessSlider", r, {{0.5f, 0.5f}, {0, -150}, {360, 36}},
                             {0.15f, 0.15f, 0.15f, 1})
                       ->AddComponent<Slider>();

    Button* buy = MakeButton(engine, "PriceTag", r, {{0.5f, 0.5f}, {0, -220}, {360, 80}}, "", theme::kConfirm);

    auto* wheel = root->AddComponent<GX_UIModificationColorWheel>();
    wheel->blackBar = slider;
    wheel->handle = handle;
    wheel->handleMiddle = middle;
    wheel->colorWheel = picture;
    wheel->colorPrice = settings.price;
    wheel->priceLabel = buy->GetComponentInChildren<Text>();
    wheel->priceImage = buy->GetComponent<Image>();
    wheel->menu = std::move(currentCar);
    slider->onValueChanged.Subscribe([w = Ref<GX_UIModificationColorWheel>(wheel)](float) {
        if (w) w->ChangeGrayScale();
    });
    buy->onClick.Subscribe(wheel, &GX_UIModificationColorWheel::BuyColor);
    buy->gameObject().SetActive(false);  // shown once a new colour is picked
    return wheel;
}

}  // namespace gx::content
