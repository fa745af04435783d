/*
 * Builds sound clips from raw float samples, turning away data that the mixer could not step
 * through in whole frames. A clip gets its contents here once and is then read through const
 * accessors.
 */
#include "platform/audio/AudioClip.h"

#include <cmath>

#include "platform/engine/Log.h"

namespace gx {

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int sampleRate, int channels,
                                             std::vector<float> samples) {
    // The channel test comes first because the last test divides by the count. Five samples in two
    // channels leave a remainder of 1 and are refused.
    const char* problem = channels != 1 && channels != 2             ? "channels must be 1 or 2"
                          : sampleRate < 8000 || sampleRate > 192000 ? "sample rate must be 8000..192000 Hz"
                          : samples.size() < static_cast<size_t>(channels) ? "no samples"
                          : samples.size() % static_cast<size_t>(channels) != 0
                              ? "samples do not fill the last frame"
                              : nullptr;
    if (problem) {
        Log::Error("audio clip \"", name, "\" rejected: ", problem);
        return nullptr;
    }
    // Finite values beyond -1..1 are kept as they are.
    for (float& s : samples)
        if (!std::isfinite(s)) s = 0;
    auto clip = std::shared_ptr<AudioClip>(new AudioClip());
    clip->name_ = std::move(name);
    clip->frequency_ = sampleRate;
    clip->channels_ = channels;
    clip->samples_ = std::move(samples);
    return clip;
}

}  // namespace gx
