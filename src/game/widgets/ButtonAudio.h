#pragma once

#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Statics.h"

namespace gx {

class AudioSource;

// The scene's one-shot sound player: ids index the sound registry (19 purchase, 20 checkpoint,
// 21 mission passed, 22 failed, 24 not enough coins, ...). One source, so every play stops the last.
class ButtonAudio : public Component {
public:
    static inline StaticInstance<ButtonAudio> Instance;

    Ref<AudioSource> source;
    std::vector<AudioClipPtr> audios;
    int playSoundIndex = 0;  // played by the keyboard test key

    void PlaySound(int id);
    void PlaySound(int id, float startTime);
    void PlayPartialSound(int id, float startTime, float duration);
    void StopPartialSound();

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    bool partial_ = false;
};

}  // namespace gx
