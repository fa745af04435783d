#pragma once

#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/engine/Component.h"

namespace gx {

class AudioMixer;

// Plays clips at its object's position. Playback time advances every frame by the real frame time
// times the pitch, headless too, so isPlaying() turns false when a non-looping clip has run its
// length. The source stops when disabled and, with playOnAwake, starts again when enabled.
class AudioSource : public Component {
public:
    AudioClipPtr clip;
    float volume = 1;
    float pitch = 1;  // 0..3
    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;
    float spatialBlend = 0;  // 0 flat (2D), 1 positioned (3D)
    float minDistance = 1;
    float maxDistance = 500;
    AudioRolloff rolloffMode = AudioRolloff::Logarithmic;
    float dopplerLevel = 1;
    float spread = 0;  // degrees
    std::string outputAudioMixerGroup;
    bool ignoreListenerPause = false;

    // Plays `clip` from the start, or from time() when it was set while stopped.
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    // Plays `clip` once on top of whatever plays, at volume × volumeScale; Stop ends it too.
    void PlayOneShot(AudioClipPtr oneShot, float volumeScale = 1);

    // Playing the clip (not paused), or any one-shot.
    bool isPlaying() const;
    // Seconds into the clip.
    float time() const { return time_; }
    void SetTime(float seconds);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AudioSystem;
    struct OneShot {
        AudioMixer::VoiceId voice;
        AudioClipPtr clip;
        float volumeScale;
        float remaining;  // seconds of the clip left
    };
    AudioMixer& mixer() const;
    AudioMixer::VoiceParams Params(const AudioClipPtr& c, float volumeScale) const;
    float Rate() const;
    // Called once a frame by the AudioSystem.
    void Tick(float realSeconds, bool listenerPaused);

    AudioMixer::VoiceId voice_ = 0;
    AudioClipPtr playing_;  // the clip of voice_
    bool paused_ = false;
    float time_ = 0;
    std::vector<OneShot> oneShots_;
};

}  // namespace gx
