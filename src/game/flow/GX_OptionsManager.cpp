#include "game/flow/GX_OptionsManager.h"

#include <cmath>

#include "game/missions/MissionData.h"
#include "game/profile/GX_Keys.h"
#include "platform/camera/QualitySettings.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Platform.h"
#include "platform/net/RoomClient.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/vehicle/VehiclePackage.h"
#include "platform/vehicle/VehicleSettings.h"

namespace gx {
namespace {

void Set(const Ref<Toggle>& toggle, bool on, bool interactable) {
    if (Toggle* t = toggle.get()) {
        t->SetIsOnWithoutNotify(on);
        t->interactable = interactable;
    }
}

void SetOn(const Ref<Toggle>& toggle, bool on) {
    if (Toggle* t = toggle.get()) t->SetIsOnWithoutNotify(on);
}

}  // namespace

void GX_OptionsManager::OnFirstFrame() {
    auto missions = MissionData::Instance();
    const bool mission = engine().platform().room().OfflineMode() && missions &&
                         missions->selectedGameMode != static_cast<int>(MissionData::GameMode::Free);
    if (mission) return;  // a single-player mission keeps its retry button
    if (engine().activeScene().buildIndex != 0)
        if (Button* retry = RetryButton.get()) retry->gameObject().SetActive(false);
}

void GX_OptionsManager::OnEnable() {
    PrefsStore& prefs = engine().platform().prefs();
    if (touch && tilt && steeringWheel && engine().System<VehicleSettings>().mobileControllerEnabled)
        ShowSteering(prefs.GetInt(keys::kControllerType, keys::kControllerTypeDefault));
    const int level = engine().System<QualitySettings>().level();
    SetOn(low, level == 0), SetOn(med, level == 1), SetOn(high, level == 2);
    SetOn(antiAliasing, prefs.GetInt(keys::kAntiAliasing, keys::kAntiAliasingDefault) != 0);
    SetOn(shadows, prefs.GetInt(keys::kShadows, keys::kShadowsDefault) != 0);
    for (auto [toggle, key] : {std::pair{&lensFlare, keys::kLensFlare}, std::pair{&bloom, keys::kBloom},
                               std::pair{&motionBlur, keys::kMotionBlur}, std::pair{&ao, keys::kAO},
                               std::pair{&rtReflections, keys::kRTReflections}, std::pair{&ssr, keys::kSSR}})
        SetOn(*toggle, prefs.GetInt(key, 0) != 0);
    if (Slider* s = drawDistance.get())
        s->SetValueWithoutNotify(
            static_cast<float>(prefs.GetInt(keys::kDrawDistance, keys::kDrawDistanceDefault)));
    if (Slider* s = masterVolume.get())
        s->SetValueWithoutNotify(prefs.GetFloat(keys::kMasterVolume, keys::kMasterVolumeDefault));
    if (Slider* s = musicVolume.get())
        s->SetValueWithoutNotify(prefs.GetFloat(keys::kMusicVolume, keys::kMusicVolumeDefaultPanel));
}

// The chosen mode's toggle is on and cannot be pressed; the others are off and can.
void GX_OptionsManager::ShowSteering(int mode) {
    if (mode < keys::kControllerTouch || mode > keys::kControllerSteeringWheel) return;
    Set(touch, mode == keys::kControllerTouch, mode != keys::kControllerTouch);
    Set(tilt, mode == keys::kControllerTilt, mode != keys::kControllerTilt);
    Set(steeringWheel, mode == keys::kControllerSteeringWheel, mode != keys::kControllerSteeringWheel);
}

void GX_OptionsManager::SetControllerType(Toggle& t) {
    if (t.isOn()) return;
    const std::string& name = t.gameObject().name();
    int mode = -1;
    if (name == "Touch") mode = keys::kControllerTouch;
    if (name == "Tilt") mode = keys::kControllerTilt;
    if (name == "SteeringWheel") mode = keys::kControllerSteeringWheel;
    if (name == "Joystick") mode = keys::kControllerJoystick;
    if (mode >= 0) {
        engine().platform().prefs().SetInt(keys::kControllerType, mode);
        engine().System<VehiclePackage>().SetMobileController(static_cast<MobileControllerMode>(mode));
        if (mode != keys::kControllerJoystick) ShowSteering(mode);
    }
    Announce();
}

void GX_OptionsManager::SetQuality(Toggle& t) {
    if (t.isOn()) {
        t.SetIsOnWithoutNotify(false);
        return;
    }
    const std::string& name = t.gameObject().name();
    QualitySettings& quality = engine().System<QualitySettings>();
    if (name == "Low") {
        quality.SetLevel(0);
        SetOn(high, false), SetOn(med, false);
        Log::Info("Applied Low Quality!");
    } else if (name == "Medium") {
        quality.SetLevel(1);
        SetOn(low, false), SetOn(high, false);
        Log::Info("Applied Medium Quality!");
    } else if (name == "High") {
        quality.SetLevel(2);
        SetOn(low, false), SetOn(med, false);
        Log::Info("Applied High Quality!");
    }
    Announce();
}

void GX_OptionsManager::SetMasterVolume(Slider& s) {
    engine().platform().prefs().SetFloat(keys::kMasterVolume, s.value());
    Announce();
}

void GX_OptionsManager::SetMusicVolume(Slider& s) {
    engine().platform().prefs().SetFloat(keys::kMusicVolume, s.value());
    Announce();
}

void GX_OptionsManager::SetDrawDistance(Slider& s) {
    engine().platform().prefs().SetInt(keys::kDrawDistance, static_cast<int>(std::trunc(s.value())));
    Announce();
}

void GX_OptionsManager::StoreOption(const char* key, Toggle& t) {
    engine().platform().prefs().SetInt(key, t.isOn() ? 1 : 0);
    Announce();
}

void GX_OptionsManager::QuitGame() { engine().Quit(); }

void GX_OptionsManager::BindPress(Toggle& toggle, ToggleHandler handler, bool thenFlip) {
    toggle.onValueChanged.Subscribe(
        [self = Ref<GX_OptionsManager>(this), t = Ref<Toggle>(&toggle), handler, thenFlip](bool on) {
            GX_OptionsManager* m = self.get();
            Toggle* pressed = t.get();
            if (!m || !pressed) return;
            pressed->SetIsOnWithoutNotify(!on);  // as it was when pressed
            (m->*handler)(*pressed);
            if (thenFlip) pressed->SetIsOnWithoutNotify(!pressed->isOn());
        });
}

void GX_OptionsManager::BindValue(Toggle& toggle, ToggleHandler handler) {
    toggle.onValueChanged.Subscribe(
        [self = Ref<GX_OptionsManager>(this), t = Ref<Toggle>(&toggle), handler](bool) {
            if (GX_OptionsManager* m = self.get())
                if (Toggle* changed = t.get()) (m->*handler)(*changed);
        });
}

void GX_OptionsManager::BindValue(Slider& slider, SliderHandler handler) {
    slider.onValueChanged.Subscribe(
        [self = Ref<GX_OptionsManager>(this), s = Ref<Slider>(&slider), handler](float) {
            if (GX_OptionsManager* m = self.get())
                if (Slider* changed = s.get()) (m->*handler)(*changed);
        });
}

void GX_OptionsManager::Open() { gameObject().SetActive(true); }

void GX_OptionsManager::Close() { gameObject().SetActive(false); }

void GX_OptionsManager::Announce() {
    if (OnOptionsChanged.HasListeners()) OnOptionsChanged.Raise();
}

}  // namespace gx
