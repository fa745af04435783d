#pragma once

#include "platform/audio/AudioDevice.h"

namespace gx {

// No sound card, no thread: pulls nothing. Tests call Mix themselves to hear what would play.
class HeadlessAudioDevice : public AudioDevice {
public:
    explicit HeadlessAudioDevice(int sampleRate = 48000) : sampleRate_(sampleRate) {}
    const char* name() const override { return "headless"; }
    int sampleRate() const override { return sampleRate_; }
    bool Start(AudioMixer&) override { return true; }
    void Stop() override {}

private:
    int sampleRate_;
};

}  // namespace gx
