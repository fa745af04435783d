#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace gx {

// Sound data made by code (the content layer synthesises sirens, beeps, music loops) and registered
// as a resource: Resources::Register<AudioClip>("Sounds/Horn", [] { return MakeHorn(); }).
// Samples are floats in -1..1, interleaved when there are two channels.
class AudioClip {
public:
    // Null, with a log line, for a clip that cannot be played (no samples, channels other than 1 or
    // 2, a sample rate outside 8 kHz..192 kHz). Samples that are not numbers become silence.
    static std::shared_ptr<AudioClip> Create(std::string name, int sampleRate, int channels,
                                             std::vector<float> samples);

    const std::string& name() const { return name_; }
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    const std::vector<float>& samples() const { return samples_; }
    int64_t frames() const { return static_cast<int64_t>(samples_.size()) / channels_; }
    // Seconds.
    float length() const { return static_cast<float>(static_cast<double>(frames()) / frequency_); }

private:
    AudioClip() = default;
    std::string name_;
    int frequency_ = 0;
    int channels_ = 1;
    std::vector<float> samples_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace gx
