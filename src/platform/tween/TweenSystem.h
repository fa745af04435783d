#pragma once

#include <memory>
#include <vector>

#include "platform/engine/EngineSystem.h"
#include "platform/tween/TweenHandle.h"
#include "platform/tween/TweenState.h"

namespace gx {

class Engine;
class Object;

// Runs the tweens of one engine in the Update stage, after routines and before value watches. A
// tween made during a frame first moves on the next one, so it takes its full duration from the
// moment it was asked for.
class TweenSystem : public EngineSystem {
public:
    static constexpr int kPriority = 100;

    explicit TweenSystem(Engine& engine) : engine_(engine) {}
    int Priority() const override { return kPriority; }
    void Update() override;

    TweenHandle Add(std::shared_ptr<TweenState> tween);
    // Stops every tween on `target`.
    void KillAll(const Object* target, bool complete = false);
    size_t activeCount() const;

    // Jumps to the end, runs the completion callbacks and starts what waits on it.
    static void Complete(TweenState& tween);
    // Stops the tween and everything waiting on it.
    static void KillChain(TweenState& tween);

private:
    void Step(TweenState& tween);
    static void ApplyAt(TweenState& tween, float progress);

    Engine& engine_;
    std::vector<std::shared_ptr<TweenState>> tweens_;
};

}  // namespace gx
