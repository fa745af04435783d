#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace gx {

class AudioSource;
class RectTransform;

// Slides a UI element in from one side of the screen, in real time (it runs while paused).
class GX_ButtonSlideAnimation : public Component {
public:
    enum class SlideFrom { Left = 0, Right = 1, Top = 2, Buttom = 3 };

    SlideFrom slideFrom = SlideFrom::Left;
    float speed = 5000;  // UI units per real second
    bool actWhenEnabled = false;
    bool playSound = true;
    Ref<GX_ButtonSlideAnimation> playWhenThisEnds;
    bool actNow = false;
    bool endedAnimation = false;
    Vector2 originalPosition;
    Ref<AudioSource> slidingAudioSource;

    void Animate() { actNow = true; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    void MoveToStart();
    void StartSound();
    Ref<RectTransform> rect_;
    bool soundStarted_ = false;
};

}  // namespace gx
