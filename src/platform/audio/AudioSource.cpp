/*
 * Plays a main clip and any number of overlapping one-shots through mixer voices. The source keeps
 * its own clock in time_ and in each one-shot's remaining seconds, and never reads a position back
 * from the mixer. Play and PlayOneShot create voices; after that Tick advances the clocks, stops
 * voices whose time is up and sends fresh parameters for the rest. A voice_ of 0 means no main
 * clip is playing or paused.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioHighPassFilter.h"
#include "platform/audio/AudioLowPassFilter.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Platform.h"

namespace gx {

AudioMixer& AudioSource::mixer() const { return engine().platform().audio(); }

// Uses the same limits as the mixer's own pitch clamp, so the clock here and the voice there run
// at the same speed.
float AudioSource::Rate() const { return std::isfinite(pitch) ? std::clamp(pitch, 0.f, 3.f) : 0.f; }

// Leaves loop and paused at false for the caller to fill in. One-shots are sent as they come, so
// they neither loop nor react to Pause.
AudioMixer::VoiceParams AudioSource::Params(const AudioClipPtr& c, float volumeScale) const {
    AudioMixer::VoiceParams p;
    p.clip = c;
    p.volume = volume * volumeScale;
    p.pitch = Rate();
    p.mute = mute;
    p.spatialBlend = spatialBlend;
    p.minDistance = minDistance;
    p.maxDistance = maxDistance;
    p.rolloff = rolloffMode;
    p.position = transform().position();
    p.group = outputAudioMixerGroup;
    p.ignoreListenerPause = ignoreListenerPause;
    for (auto* f : gameObject().GetComponents<AudioLowPassFilter>())
        if (f->enabled())
            p.filters.push_back(
                {AudioMixer::Filter::Kind::LowPass, f->cutoffFrequency, f->lowpassResonanceQ});
    for (auto* f : gameObject().GetComponents<AudioHighPassFilter>())
        if (f->enabled())
            p.filters.push_back(
                {AudioMixer::Filter::Kind::HighPass, f->cutoffFrequency, f->highpassResonanceQ});
    return p;
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Log::Warning("audio source on \"", name(), "\" is disabled or inactive; not playing");
        return;
    }
    if (!clip) return;
    // A time set while stopped is where the next Play begins; a playing or paused source restarts.
    double start = voice_ == 0 && time_ < clip->length() ? time_ : 0.0;
    if (voice_) mixer().Stop(voice_);
    // Held apart from the public clip field, so assigning another clip has no effect on the
    // current voice until the next Play.
    playing_ = clip;
    paused_ = false;
    time_ = static_cast<float>(start);
    AudioMixer::VoiceParams p = Params(playing_, 1);
    p.loop = loop;
    voice_ = mixer().Play(p, start);
}

void AudioSource::Stop() {
    AudioMixer& m = mixer();
    if (voice_) m.Stop(voice_);
    for (const OneShot& s : oneShots_) m.Stop(s.voice);
    oneShots_.clear();
    voice_ = 0;
    playing_.reset();
    paused_ = false;
    time_ = 0;
}

void AudioSource::Pause() {
    // Only sets a flag; the mixer hears of it at the next Tick.
    if (voice_) paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

void AudioSource::PlayOneShot(AudioClipPtr oneShot, float volumeScale) {
    if (!oneShot) {
        Log::Warning("PlayOneShot on \"", name(), "\" without a clip");
        return;
    }
    if (!isActiveAndEnabled()) {
        Log::Warning("audio source on \"", name(), "\" is disabled or inactive; not playing");
        return;
    }
    AudioMixer::VoiceId v = mixer().Play(Params(oneShot, volumeScale));
    oneShots_.push_back({v, std::move(oneShot), volumeScale, 0});
    // Read from the stored entry, because the parameter has just been moved from.
    oneShots_.back().remaining = oneShots_.back().clip->length();
}

bool AudioSource::isPlaying() const { return (voice_ != 0 && !paused_) || !oneShots_.empty(); }

void AudioSource::SetTime(float seconds) {
    if (!std::isfinite(seconds)) return;
    const AudioClipPtr& c = playing_ ? playing_ : clip;
    // On a stopped source with a 2 s clip, SetTime(5) stores 2; Play then finds no time left and
    // begins at 0.
    time_ = std::clamp(seconds, 0.f, c ? c->length() : 0.f);
    if (voice_) mixer().Seek(voice_, time_);
}

void AudioSource::Tick(float realSeconds, bool listenerPaused) {
    AudioMixer& m = mixer();
    // Measured in clip seconds: a 0.02 s frame at pitch 2 advances 0.04. It is 0 while the
    // listener is paused, matching the mixer, which skips those voices.
    float advance = listenerPaused && !ignoreListenerPause ? 0 : realSeconds * Rate();
    if (voice_ && !paused_) {
        time_ += advance;
        float length = playing_->length();
        if (time_ >= length && !loop) {
            m.Stop(voice_);
            voice_ = 0;
            playing_.reset();
            time_ = 0;
        } else if (time_ >= length) {
            // Carries the excess into the next round: 2.1 s in a 2 s loop becomes 0.1.
            time_ = length > 0 ? std::fmod(time_, length) : 0;
        }
    }
    std::erase_if(oneShots_, [&](OneShot& s) {
        s.remaining -= advance;
        if (s.remaining > 0) return false;
        m.Stop(s.voice);
        return true;
    });
    // Runs after the end check, so a voice stopped above is not updated.
    if (voice_) {
        AudioMixer::VoiceParams p = Params(playing_, 1);
        p.loop = loop;
        p.paused = paused_;
        m.Update(voice_, p);
    }
    for (const OneShot& s : oneShots_) m.Update(s.voice, Params(s.clip, s.volumeScale));
}

void AudioSource::OnEnable() {
    engine().System<AudioSystem>().Add(*this);
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    // Stops the voices before leaving the system, since without Tick nothing would end them.
    Stop();
    if (auto* system = engine().FindSystem<AudioSystem>()) system->Remove(*this);
}

// Harmless after OnDisable, as Stop has by then cleared its ids and one-shots.
void AudioSource::OnDestroy() { Stop(); }

}  // namespace gx
