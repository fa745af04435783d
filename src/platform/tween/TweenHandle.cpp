/*
 * Forwards settings and commands to a tween state that the handle refers to only weakly. Each call
 * first asks Live for the state and does nothing without it, so a handle may outlive its tween.
 * The setters return the handle itself for chaining.
 */
#include "platform/tween/TweenHandle.h"

#include "platform/reactive/Liveness.h"
#include "platform/tween/TweenSystem.h"

namespace gx {

// A finished tween can stay in the system's list until the end of the update pass, so the dead
// flag is tested as well as the pointer.
std::shared_ptr<TweenState> TweenHandle::Live() const {
    auto s = state_.lock();
    return s && !s->dead ? s : nullptr;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (auto s = Live()) s->ease = ease;
    return *this;
}

TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
    if (auto s = Live()) {
        // Any negative count becomes -1, and 0 becomes a single run.
        s->loops = loops < 0 ? -1 : loops == 0 ? 1 : loops;
        s->loopType = type;
    }
    return *this;
}

TweenHandle& TweenHandle::SetUpdate(bool unscaledTime) {
    if (auto s = Live()) s->unscaled = unscaledTime;
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (auto s = Live()) s->delay = seconds > 0 ? seconds : 0;
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
    if (auto s = Live()) s->onComplete = std::move(fn);
    return *this;
}

TweenHandle& TweenHandle::OnStepComplete(std::function<void()> fn) {
    if (auto s = Live()) s->onStepComplete = std::move(fn);
    return *this;
}

TweenHandle& TweenHandle::Then(TweenHandle next) {
    auto n = next.Live();
    if (!n) return *this;
    if (auto s = Live()) {
        // Set only when this tween is live; otherwise nothing would ever release the next one.
        n->waiting = true;
        s->next.push_back(n);
    }
    return *this;
}

void TweenHandle::Kill(bool complete) {
    auto s = Live();
    if (!s) return;
    // Completing writes the end value to the target, so a destroyed target leads to a plain kill
    // of the whole chain.
    if (complete && (!s->hasTarget || IsLive(s->target)))
        TweenSystem::Complete(*s);
    else
        TweenSystem::KillChain(*s);
}

void TweenHandle::Pause() {
    if (auto s = Live()) s->paused = true;
}

void TweenHandle::Play() {
    if (auto s = Live()) s->paused = false;
}

bool TweenHandle::IsActive() const {
    auto s = Live();
    return s && (!s->hasTarget || IsLive(s->target));
}

bool TweenHandle::IsPlaying() const {
    auto s = Live();
    // IsActive comes first because it is false for a null state, which keeps s from being
    // dereferenced. A tween still in its delay counts as playing.
    return IsActive() && !s->paused && !s->waiting;
}

}  // namespace gx
