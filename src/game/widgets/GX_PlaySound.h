#pragma once

#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace gx {

class AudioSource;

// Plays one of its clips, picked at random, at a random pitch.
class GX_PlaySound : public Component {
public:
    std::vector<AudioClipPtr> sounds;
    Vector2 pitchRange{0.9f, 1.1f};
    float volume = 1;
    Ref<AudioSource> source;

    void PlayCurrentSound();

protected:
    void OnCreate() override;
};

}  // namespace gx
