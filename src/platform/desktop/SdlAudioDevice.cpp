/*
 * Feeds the mixer's output to an SDL audio device. Open leaves the device paused; Start hands over
 * the mixer and lets SDL's audio thread run Callback, and Stop takes the mixer back. The atomic
 * mixer pointer is what the two threads share, and while it is null the callback plays silence.
 */
#include "platform/desktop/SdlAudioDevice.h"

#include <cstring>

#include "platform/audio/AudioMixer.h"

namespace gx {

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice());
    SDL_AudioSpec wanted{};
    wanted.freq = kWantedRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = kBufferFrames;
    wanted.callback = &SdlAudioDevice::Callback;
    // SDL keeps this raw pointer, so the object must stay at its address while the device is open;
    // moving the unique_ptr does not change it.
    wanted.userdata = device.get();
    SDL_AudioSpec obtained{};
    // The mixer adapts to the card's rate; format and channels SDL converts for us.
    device->device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device->device_ == 0) {
        error = SDL_GetError();
        // The destructor skips its own quit when device_ is 0, so the subsystem is released here.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    device->rate_ = obtained.freq;
    const char* driver = SDL_GetCurrentAudioDriver();
    device->name_ = std::string("sdl-") + (driver ? driver : "audio");
    return device;
}

SdlAudioDevice::~SdlAudioDevice() {
    Stop();
    if (device_) {
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

bool SdlAudioDevice::Start(AudioMixer& mixer) {
    if (!device_) return false;
    // Stored before unpausing, so the first callbacks already find the mixer.
    mixer_.store(&mixer);
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudioDevice::Stop() {
    if (!device_) return;
    // Locking waits for a running callback to finish, so the mixer is never used after this.
    SDL_LockAudioDevice(device_);
    mixer_.store(nullptr);
    SDL_UnlockAudioDevice(device_);
    SDL_PauseAudioDevice(device_, 1);
}

void SdlAudioDevice::Callback(void* self, Uint8* stream, int bytes) {
    auto* device = static_cast<SdlAudioDevice*>(self);
    int frames = bytes / static_cast<int>(sizeof(float) * AudioMixer::kChannels);
    AudioMixer* mixer = device->mixer_.load();
    if (!mixer) {
        std::memset(stream, 0, static_cast<size_t>(bytes));
        return;
    }
    mixer->Mix(reinterpret_cast<float*>(stream), frames);
}

}  // namespace gx
