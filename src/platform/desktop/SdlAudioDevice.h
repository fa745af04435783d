#pragma once

#include <SDL.h>

#include <atomic>
#include <memory>
#include <string>

#include "platform/audio/AudioDevice.h"

namespace gx {

// The sound card through SDL2: SDL's audio thread pulls stereo float frames from the mixer.
// `SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=FILE` records the output to a raw file instead.
class SdlAudioDevice : public AudioDevice {
public:
    static constexpr int kWantedRate = 48000;
    static constexpr int kBufferFrames = 1024;  // about 21 ms at 48 kHz

    // Opens the device (paused); null with `error` set when there is no usable one.
    static std::unique_ptr<SdlAudioDevice> Open(std::string& error);
    ~SdlAudioDevice() override;

    const char* name() const override { return name_.c_str(); }
    int sampleRate() const override { return rate_; }
    bool Start(AudioMixer& mixer) override;
    void Stop() override;

private:
    SdlAudioDevice() = default;
    static void Callback(void* self, Uint8* stream, int bytes);

    SDL_AudioDeviceID device_ = 0;
    int rate_ = kWantedRate;
    std::string name_;
    std::atomic<AudioMixer*> mixer_{nullptr};
};

}  // namespace gx
