#pragma once

#include <SDL.h>

#include <array>
#include <map>

#include "platform/input/Input.h"

namespace gx {

// The desktop's input devices: keyboard, mouse and gamepads (SDL game controllers), written into the
// platform's Input once a frame. Each device keeps its own key states and the frame's state is their
// union, so releasing a key on one device never cancels the same control held on another.
//
// Gamepad: left stick steers, right trigger is throttle, left trigger brake; A handbrake, B horn,
// X siren, Y lights, right shoulder nitro, Start pause, the d-pad the arrow keys.
class InputDevices {
public:
    static constexpr float kStickDeadZone = 0.15f;

    InputDevices() = default;
    ~InputDevices();
    InputDevices(const InputDevices&) = delete;

    // Returns true when the event was an input event this class used.
    bool HandleEvent(const SDL_Event& event);
    // Writes the devices' state into `input`. Only what changed since the last call is written, so keys a
    // script holds stay held. While `keyboardCaptured` (a text field has the keys) the keyboard drives
    // nothing in the game.
    void Apply(Input& input, bool keyboardCaptured);
    // Lets every key go (the window lost focus: no key may stay stuck down).
    void ReleaseAll();

    // Controls drawn on screen (touch-style buttons and wheels, used with the mouse).
    void SetScreenKey(Key key, bool down) { screenKeys_[Index(key)] = down; }
    void SetScreenAnalog(Action action, float value) { screenAnalog_[static_cast<int>(action)] = value; }
    void ClearScreenControls();

    Vector2 mousePosition() const { return mouse_; }
    bool mouseDown() const { return mouseDown_; }
    int gamepadCount() const { return static_cast<int>(pads_.size()); }

    // Which game key an SDL scancode is; false for keys the game does not bind.
    static bool KeyForScancode(SDL_Scancode scancode, Key& key);
    static bool KeyForGamepadButton(SDL_GameControllerButton button, Key& key);
    // A stick or trigger value (-32768..32767) as -1..1 with the dead zone taken out.
    static float AxisValue(Sint16 raw, float deadZone);

private:
    using KeyStates = std::array<bool, static_cast<int>(Key::Count)>;
    using AnalogStates = std::array<float, static_cast<int>(Action::Count)>;
    static int Index(Key k) { return static_cast<int>(k); }
    void OpenPad(int deviceIndex);
    void ClosePad(SDL_JoystickID id);

    KeyStates keyboard_{}, pad_{}, screenKeys_{}, appliedKeys_{};
    AnalogStates padAnalog_{}, screenAnalog_{}, appliedAnalog_{};
    std::map<SDL_JoystickID, SDL_GameController*> pads_;
    Vector2 mouse_;
    bool mouseDown_ = false;
    float wheel_ = 0;
};

}  // namespace gx
