/*
 * Advances tweens once per Update and removes the dead ones after the pass. Step moves a tween
 * through its delay, the capture of its start value and its loops, then ends it through Complete
 * or KillChain. Both only mark the state dead, so the list keeps its positions while callbacks
 * run.
 */
#include "platform/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/reactive/Liveness.h"

namespace gx {

TweenHandle TweenSystem::Add(std::shared_ptr<TweenState> tween) {
    tween->engine = &engine_;
    tween->createdFrame = engine_.time.frameCount;
    tweens_.push_back(tween);
    return TweenHandle(tween);
}

void TweenSystem::Update() {
    // Tweens added during this pass (by completion callbacks) start on the next frame.
    size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        // The copy keeps the state alive and valid even if a callback adds a tween and the vector
        // reallocates.
        std::shared_ptr<TweenState> t = tweens_[i];
        if (!t->dead) Step(*t);
    }
    std::erase_if(tweens_, [](const std::shared_ptr<TweenState>& t) { return t->dead; });
}

// Where the tween stands for linear progress `p` of the current loop.
void TweenSystem::ApplyAt(TweenState& t, float p) {
    // Odd loops of a yoyo run backwards, so one with 2 loops ends on its start value.
    bool backwards = t.loopType == LoopType::Yoyo && t.completedLoops % 2 == 1;
    if (backwards) p = 1 - p;
    if (t.apply) t.apply(p >= 1 ? 1.f : p <= 0 ? 0.f : EaseValue(t.ease, p));
}

void TweenSystem::Step(TweenState& t) {
    if (t.hasTarget && !IsLive(t.target)) {
        KillChain(t);
        return;
    }
    if (t.paused || t.waiting || t.createdFrame == engine_.time.frameCount) return;
    float dt = t.unscaled ? engine_.time.unscaledDeltaTime : engine_.time.deltaTime;
    if (t.delay > 0) {
        t.delay -= dt;
        if (t.delay > 0) return;
        // The part of the frame left after the delay goes into the tween: 0.010 s of delay and a
        // 0.016 s frame leave 0.006 s.
        dt = -t.delay;
        t.delay = 0;
    }
    if (!t.started) {
        // Captured after the delay, so changes made to the value while waiting are taken into
        // account.
        t.started = true;
        if (t.capture) t.capture();
    }
    // Also keeps the divisions below from dividing by zero.
    if (t.duration <= 0) {
        Complete(t);
        return;
    }
    t.elapsed += dt;
    if (t.elapsed < t.duration) {
        ApplyAt(t, t.elapsed / t.duration);
        return;
    }
    // A long frame can finish several loops: with a duration of 1 and 2.3 elapsed, 2 are finished
    // and 0.3 carries over.
    int finished = static_cast<int>(std::floor(t.elapsed / t.duration));
    if (t.loops >= 0 && t.completedLoops + finished >= t.loops) {
        t.completedLoops = t.loops - 1;  // the last loop decides where a yoyo ends
        Complete(t);
        return;
    }
    t.completedLoops += finished;
    t.elapsed -= static_cast<float>(finished) * t.duration;
    ApplyAt(t, t.elapsed / t.duration);
    if (t.onStepComplete) t.onStepComplete();
}

void TweenSystem::Complete(TweenState& t) {
    if (t.dead) return;
    if (!t.started) {
        t.started = true;
        if (t.capture) t.capture();
    }
    // Marked before the callbacks, so a handle used inside them can neither complete this tween
    // twice nor add to the list of followers.
    t.dead = true;
    ApplyAt(t, 1);
    if (t.action) t.action();
    if (t.onComplete) t.onComplete();
    for (auto& weak : t.next)
        if (auto n = weak.lock()) {
            n->waiting = false;
            // A new stamp holds the follower until the next frame, even if this pass has yet to
            // reach it.
            if (t.engine) n->createdFrame = t.engine->time.frameCount;
        }
}

void TweenSystem::KillChain(TweenState& t) {
    // Marking before descending also ends the recursion if tweens wait on each other in a circle.
    t.dead = true;
    for (auto& weak : t.next)
        if (auto n = weak.lock(); n && !n->dead) KillChain(*n);
}

void TweenSystem::KillAll(const Object* target, bool complete) {
    // Walks a copy because completion callbacks may add tweens. Those killed along the way are
    // skipped by the dead test.
    for (auto& t : std::vector<std::shared_ptr<TweenState>>(tweens_)) {
        if (t->dead || !t->hasTarget || t->target.get() != target) continue;
        if (complete)
            Complete(*t);
        else
            KillChain(*t);
    }
}

size_t TweenSystem::activeCount() const {
    return static_cast<size_t>(std::count_if(tweens_.begin(), tweens_.end(),
                                             [](const std::shared_ptr<TweenState>& t) { return !t->dead; }));
}

}  // namespace gx
