#pragma once

#include "platform/engine/Component.h"

namespace gx {

// The ears of the scene, usually on the main camera. The most recently enabled listener is the one
// the mixer hears from. Pausing and the overall volume are the mixer's (AudioMixer::SetPaused,
// SetVolume), since they outlive any one listener.
class AudioListener : public Component {
protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace gx
