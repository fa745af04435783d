/*
 * Records SDL input events as they arrive and hands their merged result to the game's Input once a
 * frame. HandleEvent sorts each event into a separate store for keyboard, gamepad, mouse or wheel,
 * translating scancodes, buttons and axes into game keys and actions on the way. Apply then
 * combines those stores with the on-screen controls and compares the result with what it wrote
 * last time. A frame's events should therefore all go through HandleEvent before its Apply.
 * Gamepads open and close through the same event stream, with pads_ owning the open handles.
 */
#include "platform/desktop/InputDevices.h"

#include <cmath>

#include "platform/engine/Log.h"

namespace gx {

// Closes the pads that are still open, so this object has to be destroyed before SDL itself is
// shut down.
InputDevices::~InputDevices() {
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
}

// Scancodes name physical key positions, not letters, so W, A, S and D stay in the same place on
// any keyboard layout. On false `key` is left unwritten, and the caller must not read it.
bool InputDevices::KeyForScancode(SDL_Scancode scancode, Key& key) {
    switch (scancode) {
        case SDL_SCANCODE_W:
            key = Key::W;
            return true;
        case SDL_SCANCODE_A:
            key = Key::A;
            return true;
        case SDL_SCANCODE_S:
            key = Key::S;
            return true;
        case SDL_SCANCODE_D:
            key = Key::D;
            return true;
        case SDL_SCANCODE_Q:
            key = Key::Q;
            return true;
        case SDL_SCANCODE_E:
            key = Key::E;
            return true;
        case SDL_SCANCODE_R:
            key = Key::R;
            return true;
        case SDL_SCANCODE_F:
            key = Key::F;
            return true;
        case SDL_SCANCODE_H:
            key = Key::H;
            return true;
        case SDL_SCANCODE_L:
            key = Key::L;
            return true;
        case SDL_SCANCODE_N:
            key = Key::N;
            return true;
        case SDL_SCANCODE_P:
            key = Key::P;
            return true;
        case SDL_SCANCODE_C:
            key = Key::C;
            return true;
        case SDL_SCANCODE_M:
            key = Key::M;
            return true;
        case SDL_SCANCODE_T:
            key = Key::T;
            return true;
        case SDL_SCANCODE_UP:
            key = Key::Up;
            return true;
        case SDL_SCANCODE_DOWN:
            key = Key::Down;
            return true;
        case SDL_SCANCODE_LEFT:
            key = Key::Left;
            return true;
        case SDL_SCANCODE_RIGHT:
            key = Key::Right;
            return true;
        case SDL_SCANCODE_SPACE:
            key = Key::Space;
            return true;
        // Both Shift keys land on one game key, as do both Control keys and both Enter keys, so
        // either works for the same binding.
        case SDL_SCANCODE_LSHIFT:
        case SDL_SCANCODE_RSHIFT:
            key = Key::LeftShift;
            return true;
        case SDL_SCANCODE_LCTRL:
        case SDL_SCANCODE_RCTRL:
            key = Key::LeftControl;
            return true;
        case SDL_SCANCODE_TAB:
            key = Key::Tab;
            return true;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            key = Key::Return;
            return true;
        case SDL_SCANCODE_ESCAPE:
            key = Key::Escape;
            return true;
        case SDL_SCANCODE_BACKSPACE:
            key = Key::Backspace;
            return true;
        case SDL_SCANCODE_F1:
            key = Key::F1;
            return true;
        case SDL_SCANCODE_F2:
            key = Key::F2;
            return true;
        case SDL_SCANCODE_F3:
            key = Key::F3;
            return true;
        case SDL_SCANCODE_F11:
            key = Key::F11;
            return true;
        default:
            return false;
    }
}

// Buttons become keyboard keys, so the game needs no bindings of its own for a pad. The result
// goes into pad_, not keyboard_, which keeps Space held on the keyboard when A is released on the
// pad.
bool InputDevices::KeyForGamepadButton(SDL_GameControllerButton button, Key& key) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            key = Key::Space;
            return true;  // handbrake
        case SDL_CONTROLLER_BUTTON_B:
            key = Key::H;
            return true;  // horn
        case SDL_CONTROLLER_BUTTON_X:
            key = Key::E;
            return true;  // siren
        case SDL_CONTROLLER_BUTTON_Y:
            key = Key::L;
            return true;  // lights
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            key = Key::LeftShift;
            return true;  // nitro
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            key = Key::Q;
            return true;  // police lights
        case SDL_CONTROLLER_BUTTON_START:
            key = Key::Escape;
            return true;  // pause
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            key = Key::Up;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            key = Key::Down;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            key = Key::Left;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            key = Key::Right;
            return true;
        default:
            return false;
    }
}

float InputDevices::AxisValue(Sint16 raw, float deadZone) {
    // The raw range is lopsided, so each side has its own divisor: -32768 gives exactly -1 and
    // 32767 exactly 1.
    float v = raw < 0 ? raw / 32768.f : raw / 32767.f;
    float magnitude = std::fabs(v);
    // With a dead zone of 0.15 a raw 4915 is about 0.14999 and gives 0. A dead zone of 1 also
    // returns here, before the division by 1 - deadZone below could divide by zero.
    if (magnitude <= deadZone) return 0;
    // Rescale so the value starts from 0 at the dead zone's edge instead of jumping.
    float scaled = (magnitude - deadZone) / (1 - deadZone);
    // The magnitude was scaled without its sign, which is put back here. A raw 16384 is about 0.5,
    // and (0.5 - 0.15) / 0.85 gives about 0.41; -16384 gives the same with a minus.
    return std::copysign(Clamp01(scaled), v);
}

// Takes a device index, which is valid just for the moment of connecting. The pad is stored under
// its instance id, because that is what the removal event carries.
void InputDevices::OpenPad(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) {
        Log::Warning("gamepad ", deviceIndex, " cannot be opened: ", SDL_GetError());
        return;
    }
    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    // SDL counts opens of the same controller, so a second open of a known pad is balanced by a
    // close here and pads_ keeps exactly one reference for each id.
    if (pads_.count(id)) {
        SDL_GameControllerClose(pad);
        return;
    }
    pads_[id] = pad;
    Log::Info("gamepad connected: ", SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "unnamed");
}

// Takes an instance id, unlike OpenPad. An id that was never stored, for instance because opening
// failed, is ignored.
void InputDevices::ClosePad(SDL_JoystickID id) {
    auto it = pads_.find(id);
    if (it == pads_.end()) return;
    SDL_GameControllerClose(it->second);
    pads_.erase(it);
    // With the last pad gone nothing may stay held.
    if (pads_.empty()) {
        // No button-up or axis event can be counted on from a pad that is gone, so its last state
        // has to be cleared by hand for the next Apply to release it.
        pad_.fill(false);
        padAnalog_.fill(0);
    }
    Log::Info("gamepad disconnected");
}

bool InputDevices::HandleEvent(const SDL_Event& event) {
    // Stays unset until one of the KeyFor functions returns true; the branches that use it return
    // early otherwise.
    Key key;
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (!KeyForScancode(event.key.keysym.scancode, key)) return false;
            // Auto-repeat sends further key-down events, which just set the same flag again.
            keyboard_[Index(key)] = event.type == SDL_KEYDOWN;
            return true;
        case SDL_MOUSEMOTION:
            mouse_ = {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)};
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.button != SDL_BUTTON_LEFT) return false;
            // The position is taken from the click as well, so it is right even if no motion event
            // came before it.
            mouse_ = {static_cast<float>(event.button.x), static_cast<float>(event.button.y)};
            mouseDown_ = event.type == SDL_MOUSEBUTTONDOWN;
            return true;
        case SDL_MOUSEWHEEL:
            // Several wheel events can arrive in one frame, so they add up until Apply takes the
            // sum. The fractional amount is preferred, and the whole-notch count serves when it is
            // zero.
            wheel_ += event.wheel.preciseY != 0 ? event.wheel.preciseY : static_cast<float>(event.wheel.y);
            return true;
        case SDL_CONTROLLERDEVICEADDED:
            OpenPad(event.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            ClosePad(event.cdevice.which);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (!KeyForGamepadButton(static_cast<SDL_GameControllerButton>(event.cbutton.button), key))
                return false;
            pad_[Index(key)] = event.type == SDL_CONTROLLERBUTTONDOWN;
            return true;
        case SDL_CONTROLLERAXISMOTION: {
            float v = AxisValue(event.caxis.value, kStickDeadZone);
            switch (event.caxis.axis) {
                case SDL_CONTROLLER_AXIS_LEFTX:
                    // One signed axis feeds two actions that run from 0 to 1, and both are written
                    // each time so that crossing the centre clears the opposite side. A value of
                    // -0.4 gives SteerLeft 0.4 and SteerRight 0.
                    padAnalog_[static_cast<int>(Action::SteerLeft)] = v < 0 ? -v : 0;
                    padAnalog_[static_cast<int>(Action::SteerRight)] = v > 0 ? v : 0;
                    return true;
                case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
                    // Triggers rest at 0 and go up to 1; the max keeps a negative reading from
                    // becoming negative throttle.
                    padAnalog_[static_cast<int>(Action::Throttle)] = std::max(v, 0.f);
                    return true;
                case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
                    padAnalog_[static_cast<int>(Action::Brake)] = std::max(v, 0.f);
                    return true;
                default:
                    return false;
            }
        }
        default:
            return false;
    }
}

void InputDevices::Apply(Input& input, bool keyboardCaptured) {
    for (int i = 0; i < static_cast<int>(Key::Count); ++i) {
        // Capture masks the keyboard here without clearing keyboard_. A key held when capture
        // starts is released in the game, and if it is still down when capture ends it is pressed
        // again.
        bool down = (!keyboardCaptured && keyboard_[i]) || pad_[i] || screenKeys_[i];
        if (down == appliedKeys_[i]) continue;
        input.SetKey(static_cast<Key>(i), down);
        appliedKeys_[i] = down;
    }
    for (int i = 0; i < static_cast<int>(Action::Count); ++i) {
        // Pad and screen add up but cannot exceed full travel: 0.7 from a trigger and 0.6 from the
        // screen give 1, not 1.3.
        float value = Clamp(padAnalog_[i] + screenAnalog_[i], 0.f, 1.f);
        if (value == appliedAnalog_[i]) continue;
        input.SetAnalog(static_cast<Action>(i), value);
        appliedAnalog_[i] = value;
    }
    // Mouse state is written on each call, changed or not, unlike the keys and actions above.
    input.mousePosition = mouse_;
    input.mouseDown = mouseDown_;
    input.mouseWheel = wheel_;  // this frame's notches: one Apply a frame
    wheel_ = 0;
}

// Leaves appliedKeys_ and appliedAnalog_ alone on purpose: the next Apply sees them differ from
// the cleared states and writes the releases. Clearing them too would leave Input holding the
// keys.
void InputDevices::ReleaseAll() {
    keyboard_.fill(false);
    pad_.fill(false);
    padAnalog_.fill(0);
    mouseDown_ = false;
    ClearScreenControls();
}

// Takes effect in the game at the next Apply, through the same comparison.
void InputDevices::ClearScreenControls() {
    screenKeys_.fill(false);
    screenAnalog_.fill(0);
}

}  // namespace gx
