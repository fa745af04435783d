#pragma once

#include "platform/engine/Component.h"

namespace gx {

// Muffles the audio sources on its object (a biquad low-pass in the mix) while enabled.
class AudioLowPassFilter : public Component {
public:
    float cutoffFrequency = 5000;  // Hz
    float lowpassResonanceQ = 1;
};

}  // namespace gx
