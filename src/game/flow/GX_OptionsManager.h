#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Statics.h"

namespace gx {

class Button;
class Slider;
class Toggle;

// The options panel of the menu and of the pause window: steering mode, graphics quality, the
// graphics toggles, draw distance and the two volumes. Every change is stored at once and
// announced on OnOptionsChanged; GX_QualitySettingsApplier puts it into effect.
class GX_OptionsManager : public Component {
public:
    static inline StaticEvent<> OnOptionsChanged;
    // The scene's panel.
    static inline StaticInstance<GX_OptionsManager> _instance;

    Ref<Toggle> touch, tilt, steeringWheel;
    Ref<Toggle> low, med, high;
    Ref<Toggle> antiAliasing, shadows, lensFlare, bloom, motionBlur, ao, rtReflections, ssr;
    Ref<Slider> drawDistance, masterVolume, musicVolume;
    Ref<Button> RetryButton;

    void SetControllerType(Toggle& t);
    void SetQuality(Toggle& t);
    void SetMasterVolume(Slider& s);
    void SetMusicVolume(Slider& s);
    void SetDrawDistance(Slider& s);
    void SetAntiAliasing(Toggle& t) { StoreOption("AntiAliasing", t); }
    void SetShadows(Toggle& t) { StoreOption("Shadows", t); }
    void SetLensFlare(Toggle& t) { StoreOption("LensFlare", t); }
    void SetBloom(Toggle& t) { StoreOption("Bloom", t); }
    void SetMotionBlur(Toggle& t) { StoreOption("MotionBlur", t); }
    void SetAO(Toggle& t) { StoreOption("AO", t); }
    void SetRTReflections(Toggle& t) { StoreOption("RTReflections", t); }
    void SetSSR(Toggle& t) { StoreOption("SSR", t); }
    void QuitGame();

    using ToggleHandler = void (GX_OptionsManager::*)(Toggle&);
    using SliderHandler = void (GX_OptionsManager::*)(Slider&);
    // Steering and quality act on a toggle as it was when pressed, before it flipped (a quality
    // toggle then flips as pressed; a steering toggle stays as the handler set it); the graphics
    // options store the state it flipped to.
    void BindPress(Toggle& toggle, ToggleHandler handler, bool thenFlip);
    void BindValue(Toggle& toggle, ToggleHandler handler);
    void BindValue(Slider& slider, SliderHandler handler);

    // The panel shown or hidden (its buttons in the menu and the pause window).
    void Open();
    void Close();

protected:
    void OnCreate() override { _instance = this; }
    void OnDestroy() override { _instance.ClearIf(this); }
    void OnEnable() override;
    void OnFirstFrame() override;

private:
    void StoreOption(const char* key, Toggle& t);
    void ShowSteering(int mode);
    void Announce();
};

}  // namespace gx
