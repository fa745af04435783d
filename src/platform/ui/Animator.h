#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

namespace gx {

// A small stand-in for an authored animation: named states with a length, played one at a time.
// It keeps time only; what a state shows (a toast sliding in) is drawn by whoever reads
// currentState() and normalizedTime().
class Animator : public Component {
public:
    struct State {
        std::string name;
        float length = 1;  // seconds
        bool loop = false;
    };

    std::vector<State> states;
    float speed = 1;
    bool unscaledTime = false;
    Event<int> onStateEnded;  // a non-looping state reached its end

    // Restarts the state from its beginning; false for an unknown state.
    bool Play(int stateIndex);
    bool Play(const std::string& stateName);
    void Stop();

    int currentState() const { return current_; }  // -1 when none
    bool isPlaying() const { return playing_; }
    // 0 at the start of the state, 1 at its end; loops keep counting (1.5 = halfway through the second).
    float normalizedTime() const;

    // Named flags an authored animation switches on (a handbrake lever pulled while "handbrake").
    void SetBool(const std::string& name, bool value) { bools_[name] = value; }
    bool GetBool(const std::string& name) const {
        auto it = bools_.find(name);
        return it != bools_.end() && it->second;
    }

protected:
    void OnFrame() override;

private:
    int current_ = -1;
    float time_ = 0;
    bool playing_ = false;
    std::map<std::string, bool> bools_;
};

}  // namespace gx
