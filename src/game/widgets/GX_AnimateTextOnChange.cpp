/*
 * Watches a label by comparing its text and colour with those stored at the end of the previous
 * frame. A text change can start the animator, a tint and a shake; frames without a change fade
 * the tint back. The shake is a routine that moves the label around the position stored on the
 * first frame.
 */
#include "game/widgets/GX_AnimateTextOnChange.h"

#include <cstdlib>

#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Text.h"

namespace gx {
namespace {

// A label read as a number; 0 when it does not read as one.
float ReadFloat(const std::string& s) {
    // strtof leaves `end` at the start when it converts nothing. Trailing text is ignored, so "50
    // HP" reads as 50.
    char* end = nullptr;
    float v = std::strtof(s.c_str(), &end);
    return end == s.c_str() ? 0.f : v;
}

}  // namespace

void GX_AnimateTextOnChange::OnCreate() {
    text_ = GetComponent<Text>();
    if (!legacyAnimation) legacyAnimation = GetComponent<Animator>();
    if (Text* t = text_.get()) {
        oldText = t->text;
        oldColor = t->color;
        defColor = t->color;
    }
}

void GX_AnimateTextOnChange::OnFirstFrame() {
    orgPosition = transform().localPosition();
    orgRotation = transform().localRotation();
    if (shakeOnEnable) StartShake();
}

void GX_AnimateTextOnChange::OnFrame() {
    Text* t = text_.get();
    if (!t) return;
    const Time& time = engine().time;
    Animator* legacy = legacyAnimation.get();
    // During the first second the current colour is adopted as the resting one and text changes
    // cause no reaction. oldText is still updated below, so those changes do not show up later.
    if (time.time <= 1.0) {
        defColor = t->color;  // the interface has settled by then
    } else if (t->text != oldText) {
        if (legacy && !legacy->isPlaying()) legacy->Play(0);
        // Red wins over the ordinary tint: going from "1000" to "950" gives red even when
        // changeColorOnChange is set.
        if (changeColorToRedOnLowerValue && ReadFloat(t->text) < ReadFloat(oldText)) {
            t->color = Color(1, 0, 0, 1);
        } else if (changeColorOnChange) {
            t->color = color;
        }
        if (shake) StartShake();
    } else if ((!legacy || !legacy->isPlaying()) && !permanent) {
        // A 0.02 s frame covers a fifth of the remaining difference; the clamp keeps a long frame
        // from overshooting.
        t->color = Color::Lerp(t->color, defColor, Clamp(time.deltaTime * 10.f, 0.f, 1.f));
    }
    // Runs after the tint and fade above, so their colour steps count as changes too. The limit is
    // on the squared difference, about 0.00001 unsquared.
    if (shakeOnColorChange && (t->color - oldColor).SqrMagnitude() >= 1e-10f) StartShake();
    oldText = t->text;
    oldColor = t->color;
}

void GX_AnimateTextOnChange::StartShake() {
    // Ends a running shake first, so that two routines do not move the label at once.
    StopRoutine(shaking_);
    shaking_ = StartRoutine(Shake());
}

Routine GX_AnimateTextOnChange::Shake() {
    double end = engine().time.time + damageTime;
    while (engine().time.time < end) {
        Vector3 target = orgPosition + Vector3((Random::Value() - 0.5f) * shakeRange,
                                               (Random::Value() - 0.5f) * shakeRange, 0);
        float step = Clamp(engine().time.deltaTime * 50.f, 0.f, 1.f);
        transform().SetLocalPosition(Vector3::Lerp(transform().localPosition(), target, step));
        co_await WaitFrames(1);
    }
    // Without this the label would stay at its last random offset. The stored position is fixed,
    // so a restarted shake also ends at the right place.
    transform().SetLocalPosition(orgPosition);
    transform().SetLocalRotation(orgRotation);
}

}  // namespace gx
