#pragma once

#include <SDL.h>

#include "platform/engine/Math.h"
#include "platform/ui/Rect.h"
#include "platform/vehicle/VehicleSettings.h"

struct ImDrawList;

namespace gx {

class Engine;
class Input;
class MobileVehicleControls;

// The vehicle package's on-screen driving controls, drawn over the game and worked with the mouse
// while the package has them enabled and a set is in the scene. One pointer can hold one control at a
// time, so the keyboard and gamepad keep driving alongside: their pedals and steering are added in
// wherever the pointer is not holding that control.
//
// Steering by mode: two arrow buttons (touch), a tilt bar dragged sideways (tilt), a wheel turned by
// dragging round it (steering wheel), a stick dragged from its centre (joystick). Gas and brake pedals
// on the right (the joystick's y drives instead), handbrake and nitro buttons above them.
class MobileControlsOverlay {
public:
    enum class Control { None, SteerLeft, SteerRight, Tilt, Wheel, Stick, Gas, Brake, Handbrake, Nitro };

    // Where each control sits on a screen of `screen` pixels (origin top left).
    struct Layout {
        Rect steerLeft, steerRight, tiltBar, gas, brake, handbrake, nitro;
        Vector2 wheelCenter, stickCenter;
        float wheelRadius = 0, stickRadius = 0;
        static Layout For(Vector2 screen);
    };

    explicit MobileControlsOverlay(Engine& engine) : engine_(engine) {}

    // The controls being shown this frame, or null.
    MobileVehicleControls* Shown() const;

    void SetScreenSize(Vector2 pixels) { screen_ = pixels; }
    // True when a press landed on a control (the UI and the game should not see it).
    bool HandleEvent(const SDL_Event& event);
    // Writes this frame's values into the shown controls; call once a frame before the engine frame.
    void Update(const Input& input, float realDeltaTime);
    void Draw(ImDrawList& list) const;

    Control held() const { return held_; }

private:
    Control HitTest(Vector2 pixel, MobileControllerMode mode) const;
    void Drag(Vector2 pixel);

    Engine& engine_;
    Vector2 screen_{1280, 720};
    Control held_ = Control::None;
    Vector2 pointer_;
    float wheelAngle_ = 0;  // degrees, right positive
    float grabAngle_ = 0;   // pointer angle at the last drag step
    Vector2 stick_;         // -1..1, y up
    float tilt_ = 0;        // -1..1
};

}  // namespace gx
