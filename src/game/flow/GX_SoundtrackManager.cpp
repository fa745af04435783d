#include "game/flow/GX_SoundtrackManager.h"

#include "game/profile/GX_Settings.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

namespace gx {
namespace {

AudioClipPtr Clip(const std::string& name) {
    if (name.empty()) return nullptr;
    return Resources::Load<AudioClip>(name);
}

const char* NameOf(const AudioClipPtr& clip) { return clip ? clip->name().c_str() : "(none)"; }

}  // namespace

void GX_SoundtrackManager::OnCreate() {
    if (Instance && Instance.get() != this) {
        engine().Destroy(&gameObject());  // the copy that came with a new load of "Start"
        return;
    }
    Instance = this;
    audioSource = GetComponent<AudioSource>();  // here, so the options can set its volume from the start
    engine().DontDestroyOnLoad(&gameObject());
}

void GX_SoundtrackManager::OnDestroy() {
    if (subscribed_) engine().OnActiveSceneChanged.Unsubscribe(this, &GX_SoundtrackManager::OnSceneChanged);
    Instance.ClearIf(this);
}

void GX_SoundtrackManager::OnFirstFrame() {
    if (Instance.get() != this) return;
    if (!audioSource) audioSource = GetComponent<AudioSource>();
    if (AudioSource* source = audioSource.get()) source->ignoreListenerPause = false;
    engine().OnActiveSceneChanged.Subscribe(this, &GX_SoundtrackManager::OnSceneChanged);
    subscribed_ = true;
    PlayMenuTheme();
}

void GX_SoundtrackManager::OnSceneChanged(Scene&, Scene& now) { StartRoutine(DelayedSwitch(now.buildIndex)); }

Routine GX_SoundtrackManager::DelayedSwitch(int sceneIndex) {
    co_await WaitSeconds(kSwitchDelaySeconds);
    if (sceneIndex != 0) {
        StartRotation();
        co_return;
    }
    StopRotation();
    PlayMenuTheme();
}

void GX_SoundtrackManager::PlayMenuTheme() {
    AudioSource* source = audioSource.get();
    auto settings = GX_Settings::Instance();
    if (!source || !settings) return;
    source->Stop();
    source->loop = true;
    source->clip = Clip(settings->mainMenuSoundtrack);
    source->Play();
    Log::Info("Playing Music is : ", NameOf(source->clip));
}

void GX_SoundtrackManager::StartRotation() {
    StopRotation();
    rotation_ = StartRoutine(Rotation());
}

void GX_SoundtrackManager::StopRotation() {
    if (rotation_ != 0) StopRoutine(rotation_);
    rotation_ = 0;
}

Routine GX_SoundtrackManager::Rotation() {
    if (AudioSource* source = audioSource.get()) {
        source->Stop();
        source->loop = false;
    }
    for (;;) {
        AudioSource* source = audioSource.get();
        auto settings = GX_Settings::Instance();
        if (source && settings && !settings->gameplaySoundtrack.empty() && !source->isPlaying()) {
            const auto& tracks = settings->gameplaySoundtrack;
            AudioClipPtr last = source->clip;
            AudioClipPtr next;
            // A list of one track repeats it; otherwise a track never follows itself.
            for (int tries = 0; tries < 64; ++tries) {
                std::uniform_int_distribution<size_t> pick(0, tracks.size() - 1);
                next = Clip(tracks[pick(shuffle_)]);
                if (next != last || tracks.size() < 2) break;
            }
            source->clip = next;
            source->Play();
            Log::Info("Playing Music is : ", NameOf(next));
        }
        co_await WaitFrames(1);
    }
}

}  // namespace gx
