/*
 * Mixes all playing voices into stereo float buffers on request from an audio device. Callers on
 * the game side start voices and keep sending their parameters, while Mix resamples, filters, pans
 * and sums them, advancing each voice's position as it goes. One non-recursive mutex guards the
 * shared state, so private helpers such as MixVoice expect it to be held already, and device calls
 * that may wait for or trigger Mix are made without it. A voice that reaches its end stays in the
 * map, silent, until Stop removes it.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/HeadlessAudioDevice.h"
#include "platform/engine/Log.h"

namespace gx {
namespace {

constexpr float kMaxPitch = 3;

// NaN, infinite and negative gains all become 0, so one bad value cannot spread through the summed
// buffer.
float SafeGain(float v) { return std::isfinite(v) ? std::max(v, 0.f) : 0.f; }

}  // namespace

// The rate is read from device_, which works because the class declares device_ before
// sampleRate_.
AudioMixer::AudioMixer()
    : device_(std::make_unique<HeadlessAudioDevice>()), sampleRate_(device_->sampleRate()) {}

AudioMixer::~AudioMixer() {
    // The device thread must be gone before the voices are.
    if (device_) device_->Stop();
}

// The order is stop the old device, set the new rate, then start, so the first Mix call from the
// new device already sees its own rate. Until the end device_ is empty and deviceName() returns
// "none".
void AudioMixer::SetDevice(std::unique_ptr<AudioDevice> device) {
    if (!device) device = std::make_unique<HeadlessAudioDevice>();
    std::unique_ptr<AudioDevice> old;
    {
        std::lock_guard lock(mutex_);
        old = std::move(device_);
    }
    if (old) old->Stop();  // outside the lock: its thread may be waiting in Mix
    SetSampleRate(device->sampleRate());
    // Started outside the lock too: the new device may call Mix before Start returns.
    if (!device->Start(*this)) {
        Log::Warning("audio device \"", device->name(), "\" could not start; playing silently");
        device = std::make_unique<HeadlessAudioDevice>();
        SetSampleRate(device->sampleRate());
    }
    std::lock_guard lock(mutex_);
    device_ = std::move(device);
}

void AudioMixer::SetSampleRate(int rate) {
    std::lock_guard lock(mutex_);
    sampleRate_ = rate > 0 ? rate : 48000;
    for (auto& [id, v] : voices_)
        for (Biquad& q : v.filters) q.ready = false;  // coefficients depend on the rate
}

const char* AudioMixer::deviceName() const {
    std::lock_guard lock(mutex_);
    return device_ ? device_->name() : "none";
}

int AudioMixer::sampleRate() const {
    std::lock_guard lock(mutex_);
    return sampleRate_;
}

AudioMixer::VoiceId AudioMixer::Play(const VoiceParams& params, double startSeconds) {
    if (!params.clip) return 0;
    std::lock_guard lock(mutex_);
    // Ids start at 1, which leaves 0 free to mean no voice.
    VoiceId id = ++nextId_;
    Voice& v = voices_[id];
    v.params = params;
    // Converts seconds to clip frames: 0.5 s into a 44100 Hz clip is frame 22050. A start past the
    // end is held at the clip's length.
    v.position =
        std::clamp(startSeconds, 0.0, static_cast<double>(params.clip->length())) * params.clip->frequency();
    return id;
}

void AudioMixer::Update(VoiceId voice, const VoiceParams& params) {
    std::lock_guard lock(mutex_);
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    Voice& v = it->second;
    // A different clip starts from its beginning, while the same clip carries on from where it
    // was.
    if (params.clip != v.params.clip) {
        v.position = 0;
        v.ended = false;
    }
    // Turning looping on revives a finished voice; its position is still at or past the end, and
    // MixVoice wraps it.
    if (params.loop) v.ended = false;
    v.params = params;
}

void AudioMixer::Seek(VoiceId voice, double seconds) {
    std::lock_guard lock(mutex_);
    auto it = voices_.find(voice);
    if (it == voices_.end() || !it->second.params.clip) return;
    const AudioClip& clip = *it->second.params.clip;
    it->second.position = std::clamp(seconds, 0.0, static_cast<double>(clip.length())) * clip.frequency();
    it->second.ended = false;
}

void AudioMixer::Stop(VoiceId voice) {
    std::lock_guard lock(mutex_);
    voices_.erase(voice);
}

bool AudioMixer::HasVoice(VoiceId voice) const {
    std::lock_guard lock(mutex_);
    return voices_.count(voice) > 0;
}

size_t AudioMixer::voiceCount() const {
    std::lock_guard lock(mutex_);
    return voices_.size();
}

void AudioMixer::SetListener(Vector3 position, Quaternion rotation) {
    std::lock_guard lock(mutex_);
    listenerPosition_ = position;
    listenerRotation_ = rotation;
}

void AudioMixer::SetPaused(bool paused) {
    std::lock_guard lock(mutex_);
    paused_ = paused;
}

bool AudioMixer::paused() const {
    std::lock_guard lock(mutex_);
    return paused_;
}

void AudioMixer::SetVolume(float volume) {
    std::lock_guard lock(mutex_);
    // The overall volume is capped at 1, whereas a group volume may be larger and amplify.
    volume_ = Clamp01(SafeGain(volume));
}

float AudioMixer::volume() const {
    std::lock_guard lock(mutex_);
    return volume_;
}

void AudioMixer::SetGroupVolume(const std::string& group, float volume) {
    std::lock_guard lock(mutex_);
    groupVolumes_[group] = SafeGain(volume);
}

float AudioMixer::groupVolume(const std::string& group) const {
    std::lock_guard lock(mutex_);
    auto it = groupVolumes_.find(group);
    return it == groupVolumes_.end() ? 1.f : it->second;
}

// With minDistance 1 and maxDistance 5, a voice at distance 3 gets 1 - 2/4 = 0.5 when linear and
// 1/3 when logarithmic. The small floor on minDistance avoids dividing by zero, and a linear range
// of no width gives 1.
float AudioMixer::DistanceGain(const VoiceParams& p, float distance) {
    float minD = std::max(p.minDistance, 1e-3f);
    float maxD = std::max(p.maxDistance, minD);
    float d = std::clamp(distance, minD, maxD);
    if (p.rolloff == AudioRolloff::Linear) return maxD > minD ? 1 - (d - minD) / (maxD - minD) : 1.f;
    return minD / d;
}

// Coefficients after the usual biquad cookbook (RBJ).
void AudioMixer::Design(Biquad& q, const Filter& f, int sampleRate) {
    float fs = static_cast<float>(sampleRate);
    // Keeps the cutoff below half the sample rate, where the design breaks down: at 48000 Hz the
    // limit is 21600 Hz.
    float cutoff = std::clamp(std::isfinite(f.cutoff) ? f.cutoff : 5000.f, 10.f, fs * 0.45f);
    float resonance = std::clamp(std::isfinite(f.resonance) ? f.resonance : 1.f, 0.1f, 10.f);
    float w0 = 2 * kPi * cutoff / fs;
    float cw = std::cos(w0), alpha = std::sin(w0) / (2 * resonance);
    float a0 = 1 + alpha;
    if (f.kind == Filter::Kind::LowPass) {
        q.b0 = (1 - cw) / 2 / a0;
        q.b1 = (1 - cw) / a0;
    } else {
        q.b0 = (1 + cw) / 2 / a0;
        q.b1 = -(1 + cw) / a0;
    }
    q.b2 = q.b0;
    q.a1 = -2 * cw / a0;
    q.a2 = (1 - alpha) / a0;
    // Stores the settings as requested, before clamping, since PrepareFilters compares them with
    // the next request.
    q.made = f;
    q.ready = true;
}

// Redesigns a filter only when its settings or the sample rate changed. The delay values in z1 and
// z2 survive a redesign, so a moving cutoff does not restart the filter; a change in the number of
// filters resets them all.
void AudioMixer::PrepareFilters(Voice& v) {
    const auto& wanted = v.params.filters;
    if (v.filters.size() != wanted.size()) v.filters.assign(wanted.size(), Biquad{});
    for (size_t i = 0; i < wanted.size(); ++i)
        if (!v.filters[i].ready || !(v.filters[i].made == wanted[i]))
            Design(v.filters[i], wanted[i], sampleRate_);
}

void AudioMixer::MixVoice(Voice& v, float* out, int frames) {
    const VoiceParams& p = v.params;
    const AudioClip& clip = *p.clip;
    const int channels = clip.channels();
    const int64_t length = clip.frames();
    const std::vector<float>& data = clip.samples();
    float pitch = std::isfinite(p.pitch) ? std::clamp(p.pitch, 0.f, kMaxPitch) : 0.f;
    // Clip frames to advance per output frame: a 24000 Hz clip at pitch 2 on a 48000 Hz device
    // gives 1. A step of 0 returns before the position moves, which is how pitch 0 holds a voice.
    double step = static_cast<double>(pitch) * clip.frequency() / sampleRate_;
    if (step <= 0) return;

    // Positioning: distance gain and a left/right balance from the listener's right-hand side.
    Vector3 toVoice = p.position - listenerPosition_;
    float blend = Clamp01(p.spatialBlend);
    float distanceGain = DistanceGain(p, toVoice.Magnitude());
    // The blend fades between no distance effect and the full one: blend 0.5 with distance gain
    // 0.25 gives 0.5 + 0.125 = 0.625.
    float gain = SafeGain(p.volume) * volume_ * (1 - blend + blend * distanceGain);
    auto group = groupVolumes_.find(p.group);
    if (group != groupVolumes_.end()) gain *= group->second;
    float pan = blend * Vector3::Dot(toVoice.Normalized(), listenerRotation_ * Vector3::Right());
    // Panning only lowers the far side: pan 0.5 gives left 0.5 and right 1, and a centred voice
    // keeps both at full gain.
    float gainL = gain * std::min(1.f, 1 - pan), gainR = gain * std::min(1.f, 1 + pan);
    // A silent voice still runs the loop below, so its position and filter state keep pace and it
    // comes back at the right place.
    bool silent = p.mute || gain <= 0;

    PrepareFilters(v);
    // Interpolation also reads the frame after the current one, which may lie just past the end. A
    // looping clip then blends into its first frame, and any other fades towards 0.
    auto sampleAt = [&](int64_t frame, int channel) -> float {
        if (frame >= length) {
            if (!p.loop) return 0;
            frame %= length;
        }
        return data[static_cast<size_t>(frame * channels + channel)];
    };
    for (int f = 0; f < frames; ++f) {
        if (v.position >= static_cast<double>(length)) {
            if (!p.loop) {
                v.ended = true;
                return;
            }
            // Keeps the overshoot so loops stay in time: position 100.4 in a 100-frame clip
            // becomes 0.4.
            v.position = std::fmod(v.position, static_cast<double>(length));
        }
        auto i0 = static_cast<int64_t>(v.position);
        float frac = static_cast<float>(v.position - static_cast<double>(i0));
        float s[kChannels] = {};
        for (int c = 0; c < channels; ++c) {
            float x = sampleAt(i0, c) + (sampleAt(i0 + 1, c) - sampleAt(i0, c)) * frac;
            // Filters run in series, each feeding the next, with separate delay values per channel
            // so that left and right do not mix.
            for (Biquad& q : v.filters) {
                float y = q.b0 * x + q.z1[c];
                q.z1[c] = q.b1 * x - q.a1 * y + q.z2[c];
                q.z2[c] = q.b2 * x - q.a2 * y;
                x = y;
            }
            s[c] = x;
        }
        if (channels == 1) s[1] = s[0];
        if (!silent) {
            out[2 * f] += s[0] * gainL;
            out[2 * f + 1] += s[1] * gainR;
        }
        v.position += step;
    }
}

void AudioMixer::Mix(float* out, int frames) {
    if (!out || frames <= 0) return;
    std::fill(out, out + static_cast<size_t>(frames) * kChannels, 0.f);
    std::lock_guard lock(mutex_);
    for (auto& [id, v] : voices_) {
        // Skipped voices do not advance, so a paused one resumes where it stopped.
        if (!v.params.clip || v.ended || v.params.paused) continue;
        if (paused_ && !v.params.ignoreListenerPause) continue;
        MixVoice(v, out, frames);
    }
    // Clamped after summing, because voices that fit alone may not fit together: 0.7 + 0.7 is cut
    // to 1.
    for (size_t i = 0; i < static_cast<size_t>(frames) * kChannels; ++i)
        out[i] = std::clamp(out[i], -1.f, 1.f);
}

}  // namespace gx
