#include "content/scenes/OptionsUi.h"

#include <string>

#include "content/ui/UiKit.h"
#include "game/flow/GX_OptionsManager.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace gx::content {
namespace {

using namespace theme;

Text* Caption(Engine& engine, Transform* parent, float y, const std::string& text) {
    Text* t = MakeLabel(engine, "Caption", parent, {{0, 1}, {170, y}, {300, 50}}, text, kFontCaption);
    t->alignment = TextAnchor::MiddleLeft;
    return t;
}

// A named toggle: a plate with a lit bar on it while on.
Toggle* MakeToggle(Engine& engine, const std::string& name, Transform* parent, Vector2 at,
                   const std::string& label) {
    GameObject* o = MakePanel(engine, name, parent, {{0, 1}, at, {190, 60}}, kLine);
    auto* toggle = o->AddComponent<Toggle>();
    toggle->targetGraphic = o->GetComponent<Image>();
    GameObject* check =
        MakePanel(engine, "Check", &o->transform(), {{0.5f, 0}, {0, 6}, {170, 8}}, kHighlight);
    check->GetComponent<Image>()->raycastTarget = false;
    toggle->graphic = check->GetComponent<Image>();
    toggle->graphic->SetEnabled(false);  // shown once the toggle is on
    MakeLabel(engine, "Label", &o->transform(), Place::Fill(), label, kFontSmall)->raycastTarget = false;
    return toggle;
}

Slider* MakeSlider(Engine& engine, const std::string& name, Transform* parent, float y, float min,
                   float max) {
    GameObject* o = MakePanel(engine, name, parent, {{0, 1}, {690, y}, {560, 40}}, kLine);
    auto* slider = o->AddComponent<Slider>();
    slider->targetGraphic = o->GetComponent<Image>();
    slider->minValue = min;
    slider->maxValue = max;
    return slider;
}

}  // namespace

GX_OptionsManager* BuildOptionsUi(Engine& engine, Transform* parent, bool withRetry) {
    GameObject* panel = MakePanel(engine, "OptionsWindow", parent, Place::Fill(), kShade);
    auto* options = panel->AddComponent<GX_OptionsManager>();
    GameObject* window =
        MakePanel(engine, "Window", &panel->transform(), {{0.5f, 0.5f}, {0, 0}, {1100, 900}}, kWindow);
    Transform* w = &window->transform();
    MakeLabel(engine, "Title", w, {{0.5f, 1}, {0, -60}, {800, 80}}, "OPTIONS", kFontTitle);

    using M = GX_OptionsManager;
    Caption(engine, w, -150, "STEERING");
    options->touch = MakeToggle(engine, "Touch", w, {450, -150}, "BUTTONS");
    options->tilt = MakeToggle(engine, "Tilt", w, {650, -150}, "TILT");
    options->steeringWheel = MakeToggle(engine, "SteeringWheel", w, {850, -150}, "WHEEL");
    for (Toggle* t : {options->touch.get(), options->tilt.get(), options->steeringWheel.get()})
        options->BindPress(*t, &M::SetControllerType, false);

    Caption(engine, w, -240, "QUALITY");
    options->low = MakeToggle(engine, "Low", w, {450, -240}, "LOW");
    options->med = MakeToggle(engine, "Medium", w, {650, -240}, "MEDIUM");
    options->high = MakeToggle(engine, "High", w, {850, -240}, "HIGH");
    for (Toggle* t : {options->low.get(), options->med.get(), options->high.get()})
        options->BindPress(*t, &M::SetQuality, true);

    struct Option {
        const char* name;
        const char* label;
        Ref<Toggle> M::*field;
        M::ToggleHandler handler;
    };
    const Option graphics[] = {
        {"AntiAliasing", "ANTI-ALIAS", &M::antiAliasing, &M::SetAntiAliasing},
        {"Shadows", "SHADOWS", &M::shadows, &M::SetShadows},
        {"LensFlare", "LENS FLARE", &M::lensFlare, &M::SetLensFlare},
        {"Bloom", "BLOOM", &M::bloom, &M::SetBloom},
        {"MotionBlur", "MOTION BLUR", &M::motionBlur, &M::SetMotionBlur},
        {"AO", "AMB. OCCL.", &M::ao, &M::SetAO},
        {"RTReflections", "RT REFLECT", &M::rtReflections, &M::SetRTReflections},
        {"SSR", "SSR", &M::ssr, &M::SetSSR},
    };
    Caption(engine, w, -330, "GRAPHICS");
    for (size_t i = 0; i < std::size(graphics); ++i) {
        const Option& o = graphics[i];
        Vector2 at{450 + 200.f * static_cast<float>(i % 4), -330 - 80.f * static_cast<float>(i / 4)};
        Toggle* t = MakeToggle(engine, o.name, w, at, o.label);
        options->*o.field = t;
        options->BindValue(*t, o.handler);
    }

    Caption(engine, w, -520, "DRAW DISTANCE");
    options->drawDistance = MakeSlider(engine, "DrawDistance", w, -520, 100, 1500);
    options->BindValue(*options->drawDistance, &M::SetDrawDistance);
    Caption(engine, w, -600, "VOLUME");
    options->masterVolume = MakeSlider(engine, "MasterVolume", w, -600, 0, 1);
    options->BindValue(*options->masterVolume, &M::SetMasterVolume);
    Caption(engine, w, -680, "MUSIC");
    options->musicVolume = MakeSlider(engine, "MusicVolume", w, -680, 0, 1);
    options->BindValue(*options->musicVolume, &M::SetMusicVolume);

    Button* close = MakeButton(engine, "CloseButton", w,
                               {{0.5f, 0}, {withRetry ? 200.f : 0.f, 80}, {360, 90}}, "CLOSE", kConfirm);
    close->onClick.Subscribe(options, &M::Close);
    if (withRetry) {
        Button* retry = MakeButton(engine, "RetryButton", w, {{0.5f, 0}, {-200, 80}, {360, 90}}, "RETRY");
        options->RetryButton = retry;
    }
    panel->SetActive(false);
    return options;
}

}  // namespace gx::content
