#pragma once

namespace gx {

class AudioMixer;

// Where mixed sound goes. A device pulls stereo frames with AudioMixer::Mix at its own pace (the
// desktop one from SDL's audio thread).
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual const char* name() const = 0;
    virtual int sampleRate() const = 0;
    // Begins pulling from `mixer`; false when the device cannot play (the mixer then keeps a silent one).
    virtual bool Start(AudioMixer& mixer) = 0;
    virtual void Stop() = 0;
};

}  // namespace gx
