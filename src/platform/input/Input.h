#pragma once

#include <array>
#include <string>

#include "platform/engine/Math.h"

namespace gx {

// Keys the game binds. The desktop maps SDL keys onto these; scripts press them by name.
enum class Key {
    W,
    A,
    S,
    D,
    Q,
    E,
    R,
    F,
    H,
    L,
    N,
    P,
    C,
    M,
    T,
    Up,
    Down,
    Left,
    Right,
    Space,
    LeftShift,
    LeftControl,
    Tab,
    Return,
    Escape,
    Backspace,
    F1,
    F2,
    F3,
    F11,
    Count
};

// What the player asks of the car and the game, whatever the device.
enum class Action {
    Throttle,
    Brake,
    SteerLeft,
    SteerRight,
    Handbrake,
    Nitro,
    Horn,
    Siren,
    Lights,
    PoliceLights,
    Pause,
    Respawn,  // a parkour course's respawn
    Count
};

// Per-frame input state. Devices (SDL events, gamepad, on-screen controls, scripts) write it; game code
// reads it. `BeginFrame` turns this frame's edges into last frame's.
class Input {
public:
    void BeginFrame();

    void SetKey(Key key, bool down);
    bool GetKey(Key key) const { return !blocked_ && keys_[Index(key)]; }
    bool GetKeyDown(Key key) const { return !blocked_ && keys_[Index(key)] && !previous_[Index(key)]; }
    bool GetKeyUp(Key key) const { return !blocked_ && !keys_[Index(key)] && previous_[Index(key)]; }

    // While blocked (a full-screen advert is up) the game reads no key and no action; the devices
    // keep writing, so a key still held when the block ends reads as held, not as a new press.
    void SetBlocked(bool blocked) { blocked_ = blocked; }
    bool blocked() const { return blocked_; }

    // Analog values from a gamepad or on-screen control, -1..1 (steer) or 0..1 (pedals); they add to
    // the keyboard's digital value.
    void SetAnalog(Action action, float value) { analog_[static_cast<int>(action)] = value; }
    // 0..1 for buttons and pedals, -1..1 for steering (SteerRight positive).
    float GetAction(Action action) const;
    float Steering() const {
        return Clamp(GetAction(Action::SteerRight) - GetAction(Action::SteerLeft), -1.f, 1.f);
    }
    bool GetActionDown(Action action) const;

    Vector2 mousePosition;  // pixels, origin top left
    bool mouseDown = false;
    float mouseWheel = 0;  // wheel notches this frame, positive away from the player

    static bool KeyFromName(const std::string& name, Key& key);
    static const char* KeyName(Key key);

private:
    static int Index(Key k) { return static_cast<int>(k); }
    bool Bound(Action action, bool previous) const;

    std::array<bool, static_cast<int>(Key::Count)> keys_{};
    std::array<bool, static_cast<int>(Key::Count)> previous_{};
    std::array<float, static_cast<int>(Action::Count)> analog_{};
    bool blocked_ = false;
};

}  // namespace gx
