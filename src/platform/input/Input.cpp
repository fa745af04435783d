#include "platform/input/Input.h"

#include <cstring>

namespace gx {
namespace {

// Indexed by the value of `Key`, so the order must match the enum; the assertion below checks only
// the count.
const char* const kKeyNames[] = {
    "W",         "A",           "S",   "D",      "Q",      "E",         "R",    "F",    "H",     "L",
    "N",         "P",           "C",   "M",      "T",      "Up",        "Down", "Left", "Right", "Space",
    "LeftShift", "LeftControl", "Tab", "Return", "Escape", "Backspace", "F1",   "F2",   "F3",    "F11"};
static_assert(sizeof(kKeyNames) / sizeof(kKeyNames[0]) == static_cast<int>(Key::Count));

// Keyboard bindings of each action; Key::Count marks an unused slot.
std::array<Key, 2> Bindings(Action a) {
    switch (a) {
        case Action::Throttle:
            return {Key::W, Key::Up};
        case Action::Brake:
            return {Key::S, Key::Down};
        case Action::SteerLeft:
            return {Key::A, Key::Left};
        case Action::SteerRight:
            return {Key::D, Key::Right};
        case Action::Handbrake:
            return {Key::Space, Key::Count};
        case Action::Nitro:
            return {Key::LeftShift, Key::Count};
        case Action::Horn:
            return {Key::H, Key::Count};
        case Action::Siren:
            return {Key::E, Key::Count};
        case Action::Lights:
            return {Key::L, Key::Count};
        case Action::PoliceLights:
            return {Key::Q, Key::Count};
        case Action::Pause:
            return {Key::Escape, Key::P};
        case Action::Respawn:
            return {Key::R, Key::Count};
        default:
            return {Key::Count, Key::Count};
    }
}

}  // namespace

// Call it before the frame's `SetKey` calls: run after them, it would make both snapshots equal
// and hide every new press.
void Input::BeginFrame() { previous_ = keys_; }

void Input::SetKey(Key key, bool down) { keys_[Index(key)] = down; }

bool Input::Bound(Action action, bool previous) const {
    for (Key k : Bindings(action))
        if (k != Key::Count && (previous ? previous_ : keys_)[Index(k)]) return true;
    return false;
}

float Input::GetAction(Action action) const {
    if (blocked_) return 0.f;
    float v = Bound(action, false) ? 1.f : 0.f;
    return Clamp(v + analog_[static_cast<int>(action)], 0.f, 1.f);
}

bool Input::GetActionDown(Action action) const { return !blocked_ && Bound(action, false) && !Bound(action, true); }

// The match is exact, including case; `key` is left untouched when it fails.
bool Input::KeyFromName(const std::string& name, Key& key) {
    for (int i = 0; i < static_cast<int>(Key::Count); ++i) {
        if (name == kKeyNames[i]) {
            key = static_cast<Key>(i);
            return true;
        }
    }
    return false;
}

const char* Input::KeyName(Key key) { return kKeyNames[Index(key)]; }

}  // namespace gx
