#pragma once

#include "platform/engine/Component.h"

namespace gx {

// Thins out the audio sources on its object (a biquad high-pass in the mix) while enabled.
class AudioHighPassFilter : public Component {
public:
    float cutoffFrequency = 5000;  // Hz
    float highpassResonanceQ = 1;
};

}  // namespace gx
