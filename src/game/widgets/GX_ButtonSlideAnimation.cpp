/*
 * Puts a UI element off to one side and moves it back to its designed position once it is told to
 * act and the slide it waits for has ended. A sound is started on the first moving frame. On
 * arrival the slide either ends at once or hands over to a count-up below it, which sets
 * endedAnimation when it finishes. Other slides can wait on that flag, which makes a chain.
 */
#include "game/widgets/GX_ButtonSlideAnimation.h"

#include "game/profile/GX_Settings.h"
#include "game/widgets/GX_CountAnimation.h"
#include "game/widgets/GX_CreateAudioSource.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/ui/RectTransform.h"

namespace gx {

void GX_ButtonSlideAnimation::OnCreate() {
    rect_ = GetComponent<RectTransform>();
    // Has to be stored before MoveToStart displaces the element, since this is the position the
    // slide returns to.
    if (RectTransform* r = rect_.get()) originalPosition = r->anchoredPosition;
}

void GX_ButtonSlideAnimation::OnEnable() {
    if (!actWhenEnabled) return;
    // Resets the whole slide, sound included, so that each enabling plays it again.
    actNow = true;
    endedAnimation = false;
    soundStarted_ = false;
    MoveToStart();
}

void GX_ButtonSlideAnimation::OnFirstFrame() { MoveToStart(); }

void GX_ButtonSlideAnimation::MoveToStart() {
    RectTransform* r = rect_.get();
    if (!r) return;
    Vector2 o = originalPosition;
    // Replaces one coordinate and keeps the other: an element at (100, 50) sliding from the left
    // starts at (-2000, 50).
    switch (slideFrom) {
        case SlideFrom::Left:
            r->anchoredPosition = {-2000, o.y};
            break;
        case SlideFrom::Right:
            r->anchoredPosition = {2000, o.y};
            break;
        case SlideFrom::Top:
            r->anchoredPosition = {o.x, 500};
            break;
        case SlideFrom::Buttom:
            r->anchoredPosition = {o.x, -500};
            break;
    }
}

void GX_ButtonSlideAnimation::StartSound() {
    // Once per slide: the clip may end (and its object go) while a count-up below still runs.
    soundStarted_ = true;
    auto settings = GX_Settings::Instance();
    GameObject* camera = engine().FindWithTag("MainCamera");
    if (!settings || !camera || settings->labelSlideAudioClip.empty()) return;
    auto clip = Resources::Load<AudioClip>(settings->labelSlideAudioClip);
    // The two zero distances make the sound non-positional, and the last flag has its object
    // destroyed once the clip's length has passed.
    slidingAudioSource = GX_CreateAudioSource::NewAudioSource(camera, settings->labelSlideAudioClip, 0, 0, 1,
                                                              clip, false, true, true);
}

void GX_ButtonSlideAnimation::OnFrame() {
    RectTransform* r = rect_.get();
    GX_ButtonSlideAnimation* before = playWhenThisEnds.get();
    if (r && actNow && !endedAnimation && (!before || before->endedAnimation)) {
        if (!slidingAudioSource && !soundStarted_) StartSound();
        // At the default 5000 units per second, an element at x = 0 arrives from the left in 0.4
        // s. Unscaled time keeps it moving while the game is paused.
        r->anchoredPosition = Vector2::MoveTowards(r->anchoredPosition, originalPosition,
                                                   speed * engine().time.unscaledDeltaTime);
        if (Vector2::Distance(r->anchoredPosition, originalPosition) < 0.05f) {
            AudioSource* sound = slidingAudioSource.get();
            if (playSound && sound && sound->isPlaying()) sound->Stop();
            r->anchoredPosition = originalPosition;
            // While the count runs, this branch repeats each frame; Count just sets a flag, so the
            // repeats change nothing.
            if (auto* count = GetComponentInChildren<GX_CountAnimation>(true)) {
                count->Count();  // its end marks this slide ended
            } else {
                endedAnimation = true;
            }
        }
    }
    // A slide that acts on enable stays enabled after it ends.
    if (endedAnimation && !actWhenEnabled) SetEnabled(false);
}

}  // namespace gx
