/*
 * Runs a clock for one chosen state: Play resets it, OnFrame advances it by scaled frame time, and
 * a non-looping state stops at its end and raises the event.
 */
#include "platform/ui/Animator.h"

#include "platform/engine/Engine.h"

namespace gx {

bool Animator::Play(int stateIndex) {
    if (stateIndex < 0 || stateIndex >= static_cast<int>(states.size())) return false;
    current_ = stateIndex;
    time_ = 0;
    playing_ = true;
    return true;
}

bool Animator::Play(const std::string& stateName) {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return Play(static_cast<int>(i));
    // Not reached when names repeat, since the first match wins.
    return false;
}

void Animator::Stop() { playing_ = false; }

float Animator::normalizedTime() const {
    if (current_ < 0 || current_ >= static_cast<int>(states.size())) return 0;
    float length = states[static_cast<size_t>(current_)].length;
    return length > 0 ? time_ / length : 1.f;
}

void Animator::OnFrame() {
    if (!playing_ || current_ < 0 || current_ >= static_cast<int>(states.size())) return;
    const Time& t = engine().time;
    time_ += (unscaledTime ? t.unscaledDeltaTime : t.deltaTime) * speed;
    const State& s = states[static_cast<size_t>(current_)];
    if (!s.loop && time_ >= s.length) {
        // Clamping leaves normalizedTime at 1. playing_ is cleared before the event so that a
        // handler can call Play and keep the new state running.
        time_ = s.length;
        playing_ = false;
        onStateEnded.Raise(current_);
    }
}

}  // namespace gx
