/*
 * Drives audio once per frame: Update passes the listener's pose to the mixer, then ticks the
 * registered sources with unscaled time. Sources and listeners add and remove themselves as they
 * are enabled and disabled, and are held through Ref, so entries that have become empty are
 * skipped and pruned.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Platform.h"

namespace gx {

void AudioSystem::Add(AudioSource& source) {
    if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) sources_.push_back(&source);
}

void AudioSystem::Remove(const AudioSource& source) {
    std::erase_if(sources_, [&](const Ref<AudioSource>& r) { return !r || r.get() == &source; });
}

void AudioSystem::SetListener(AudioListener* listener) { listener_ = listener; }

void AudioSystem::ClearListener(const AudioListener* listener) {
    // If listener B was enabled after A, disabling A leaves B in place.
    if (listener_.get() == listener) listener_.reset();
}

void AudioSystem::Update() {
    AudioMixer& mixer = engine_.platform().audio();
    // Without a listener the mixer keeps the last pose it was given.
    if (AudioListener* l = listener_.get())
        mixer.SetListener(l->transform().position(), l->transform().rotation());
    bool paused = mixer.paused();
    float dt = engine_.time.unscaledDeltaTime;
    // A source may stop or disable another from here; walk a copy.
    for (const Ref<AudioSource>& r : std::vector<Ref<AudioSource>>(sources_))
        if (AudioSource* s = r.get(); s && s->isActiveAndEnabled()) s->Tick(dt, paused);
    std::erase_if(sources_, [](const Ref<AudioSource>& r) { return !r; });
}

}  // namespace gx
