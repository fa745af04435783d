#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Math.h"

namespace gx {

class AudioDevice;

enum class AudioRolloff { Logarithmic, Linear };

// The platform's audio service (platform.audio()): the playing voices, the listener, and the mix.
// Audio sources drive it from the main thread; the device pulls Mix from its own thread, so every
// member is guarded by one mutex, the only lock in the game.
class AudioMixer {
public:
    using VoiceId = uint64_t;
    static constexpr int kChannels = 2;  // Mix writes interleaved stereo

    struct Filter {
        enum class Kind { LowPass, HighPass };
        Kind kind = Kind::LowPass;
        float cutoff = 5000;  // Hz
        float resonance = 1;  // Q
        bool operator==(const Filter&) const = default;
    };

    // How a voice sounds; sources send it every frame.
    struct VoiceParams {
        AudioClipPtr clip;
        float volume = 1;
        float pitch = 1;  // playback speed; 0 holds the voice
        bool loop = false;
        bool mute = false;
        bool paused = false;
        float spatialBlend = 0;  // 0 flat (2D), 1 fully positioned (3D)
        float minDistance = 1;
        float maxDistance = 500;
        AudioRolloff rolloff = AudioRolloff::Logarithmic;
        Vector3 position;
        std::string group;  // mixer group; its volume applies
        bool ignoreListenerPause = false;
        std::vector<Filter> filters;
    };

    AudioMixer();
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;

    // Replaces the device (the desktop app installs SDL's; headless keeps the silent one). A device
    // that fails to start is replaced by the silent one, with a log line.
    void SetDevice(std::unique_ptr<AudioDevice> device);
    const char* deviceName() const;
    int sampleRate() const;

    // Starts a voice `startSeconds` into its clip; 0 when there is no clip.
    VoiceId Play(const VoiceParams& params, double startSeconds = 0);
    void Update(VoiceId voice, const VoiceParams& params);
    void Seek(VoiceId voice, double seconds);
    void Stop(VoiceId voice);
    bool HasVoice(VoiceId voice) const;
    size_t voiceCount() const;

    void SetListener(Vector3 position, Quaternion rotation);
    // The listener's pause and volume: every voice stops advancing while paused (except those that
    // ignore it), and the volume scales the whole mix.
    void SetPaused(bool paused);
    bool paused() const;
    void SetVolume(float volume);
    float volume() const;
    void SetGroupVolume(const std::string& group, float volume);
    float groupVolume(const std::string& group) const;

    // Adds the playing voices into `out` (frames x 2 floats, overwritten) and moves them on.
    void Mix(float* out, int frames);

    // The distance gain of a fully positioned voice: 1 up to minDistance, then falling (as
    // minDistance / distance for logarithmic, straight to 0 for linear) until maxDistance, where it
    // stays.
    static float DistanceGain(const VoiceParams& params, float distance);

private:
    struct Biquad {
        float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
        float z1[kChannels] = {}, z2[kChannels] = {};
        Filter made;  // the settings the coefficients were made for
        bool ready = false;
    };
    struct Voice {
        VoiceParams params;
        double position = 0;  // frames into the clip
        bool ended = false;
        std::vector<Biquad> filters;
    };

    void SetSampleRate(int rate);
    void MixVoice(Voice& v, float* out, int frames);
    void PrepareFilters(Voice& v);
    static void Design(Biquad& q, const Filter& f, int sampleRate);

    mutable std::mutex mutex_;
    std::unique_ptr<AudioDevice> device_;
    int sampleRate_ = 48000;  // the device's, kept apart so Mix never needs the device
    std::map<VoiceId, Voice> voices_;
    VoiceId nextId_ = 0;
    Vector3 listenerPosition_;
    Quaternion listenerRotation_;
    bool paused_ = false;
    float volume_ = 1;
    std::map<std::string, float> groupVolumes_;
};

}  // namespace gx
