#pragma once

#include <functional>
#include <memory>

#include "platform/tween/Ease.h"
#include "platform/tween/TweenState.h"

namespace gx {

// A handle on a tween, to configure it right after creation and to stop it later; keep it in a
// component field. Every call on a finished, killed or empty handle does nothing, and a tween whose
// target is destroyed ends silently (no OnComplete).
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::weak_ptr<TweenState> state) : state_(std::move(state)) {}

    TweenHandle& SetEase(Ease ease);
    // `loops` runs in all (-1 = forever). Restart jumps back to the start; Yoyo plays back and forth.
    TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
    // true: runs on unscaled (real) time, so it keeps going while the game is paused at timeScale 0.
    TweenHandle& SetUpdate(bool unscaledTime);
    TweenHandle& SetDelay(float seconds);
    TweenHandle& OnComplete(std::function<void()> fn);
    TweenHandle& OnStepComplete(std::function<void()> fn);  // after each loop
    // `next` waits and starts when this one completes. Killing this one (without completing) kills
    // the tweens waiting on it.
    TweenHandle& Then(TweenHandle next);

    // Stops the tween where it is, or with `complete` jumps to its end, runs OnComplete and starts
    // what waits on it.
    void Kill(bool complete = false);
    void Pause();
    void Play();

    // Not yet finished, killed, or dropped with its target.
    bool IsActive() const;
    bool IsPlaying() const;
    void reset() { state_.reset(); }

private:
    std::shared_ptr<TweenState> Live() const;
    std::weak_ptr<TweenState> state_;
};

}  // namespace gx
