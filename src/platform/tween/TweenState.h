#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/tween/Ease.h"

namespace gx {

class Engine;

enum class LoopType { Restart, Yoyo };

// One running tween, owned by the TweenSystem; handles see it through a weak pointer.
struct TweenState {
    Engine* engine = nullptr;
    Ref<Object> target;
    bool hasTarget = false;
    std::function<void()> capture;           // reads the start value when the tween begins
    std::function<void(float eased)> apply;  // 0 = start value, 1 = end value (exactly)
    std::function<void()> action;            // a delayed call's work, run on completion

    float duration = 0;
    float delay = 0;
    Ease ease = Ease::OutQuad;
    int loops = 1;  // -1 = forever
    LoopType loopType = LoopType::Restart;
    bool unscaled = false;

    std::function<void()> onComplete;
    std::function<void()> onStepComplete;
    std::vector<std::weak_ptr<TweenState>> next;  // started when this one completes

    int64_t createdFrame = 0;  // moves from the frame after this one (after release, for a chained one)
    float elapsed = 0;
    int completedLoops = 0;
    bool started = false;
    bool paused = false;
    bool waiting = false;  // chained behind another tween
    bool dead = false;
};

}  // namespace gx
