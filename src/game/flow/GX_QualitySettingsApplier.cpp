#include "game/flow/GX_QualitySettingsApplier.h"

#include "game/flow/GX_OptionsManager.h"
#include "game/flow/GX_SoundtrackManager.h"
#include "game/profile/GX_Keys.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Platform.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/vehicle/VehiclePackage.h"
#include "platform/vehicle/VehicleSettings.h"

namespace gx {

void GX_QualitySettingsApplier::OnEnable() {
    GX_OptionsManager::OnOptionsChanged.Subscribe(this, &GX_QualitySettingsApplier::CheckQualitySettings);
}

void GX_QualitySettingsApplier::OnDisable() {
    GX_OptionsManager::OnOptionsChanged.Unsubscribe(this, &GX_QualitySettingsApplier::CheckQualitySettings);
}

void GX_QualitySettingsApplier::OnFirstFrame() {
    Log::Info("draw distance: ",
              engine().platform().prefs().GetInt(keys::kDrawDistance, keys::kDrawDistanceDefault));
    CheckQualitySettings();
}

void GX_QualitySettingsApplier::CheckQualitySettings() {
    PrefsStore& prefs = engine().platform().prefs();
    if (GameObject* main = engine().FindWithTag("MainCamera"))
        if (Camera* camera = main->GetComponent<Camera>())
            camera->farClipPlane =
                static_cast<float>(prefs.GetInt(keys::kDrawDistance, keys::kDrawDistanceDefault));
    // The stored steering mode drives the on-screen controls from launch on.
    const int steering = prefs.GetInt(keys::kControllerType, keys::kControllerTypeDefault);
    if (steering >= keys::kControllerTouch && steering <= keys::kControllerJoystick)
        engine().System<VehiclePackage>().SetMobileController(static_cast<MobileControllerMode>(steering));
    engine().platform().audio().SetVolume(prefs.GetFloat(keys::kMasterVolume, keys::kMasterVolumeDefault));
    if (GX_SoundtrackManager* music = GX_SoundtrackManager::Instance.get())
        if (AudioSource* source = music->audioSource.get())
            source->volume = prefs.GetFloat(keys::kMusicVolume, keys::kMusicVolumeDefaultApplied) * 0.5f;
}

}  // namespace gx
