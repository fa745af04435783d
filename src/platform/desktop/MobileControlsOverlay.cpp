#include "platform/desktop/MobileControlsOverlay.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/vehicle/MobileVehicleControls.h"
#include "platform/vehicle/VehiclePackage.h"

namespace gx {
namespace {

constexpr float kWheelReturnSpeed = 720;  // degrees a second back to centre when let go

bool Inside(const Rect& r, Vector2 p) { return r.Contains(p); }
bool InsideCircle(Vector2 c, float radius, Vector2 p) { return Vector2::Distance(c, p) <= radius; }

// Screen angle of `p` around `c`, degrees, clockwise (screen y runs down).
float AngleAround(Vector2 c, Vector2 p) { return std::atan2(p.y - c.y, p.x - c.x) * kRad2Deg; }

ImU32 Shade(bool held, float alpha = 1) {
    // Held controls are more opaque. With the 0.6 that Button passes for its fill, the alphas are
    // 120 held and 66 idle.
    int a = static_cast<int>((held ? 200 : 110) * alpha);
    return IM_COL32(255, 255, 255, a);
}

void Button(ImDrawList& list, const Rect& r, bool held, const char* label) {
    list.AddRectFilled({r.x, r.y}, {r.x + r.width, r.y + r.height}, Shade(held, 0.6f), r.height * 0.15f);
    list.AddRect({r.x, r.y}, {r.x + r.width, r.y + r.height}, Shade(true), r.height * 0.15f, 0, 2);
    ImFont* font = ImGui::GetFont();
    // Limited by width as well as height, so a label also fits a tall, narrow button such as the
    // gas pedal.
    float size = std::min(r.height * 0.35f, r.width * 0.3f);
    ImVec2 text = font->CalcTextSizeA(size, FLT_MAX, 0, label);
    list.AddText(font, size, {r.x + (r.width - text.x) * 0.5f, r.y + (r.height - text.y) * 0.5f},
                 IM_COL32(20, 20, 30, 230), label);
}

}  // namespace

MobileControlsOverlay::Layout MobileControlsOverlay::Layout::For(Vector2 screen) {
    float w = screen.x, h = screen.y;
    // A narrow window is measured by its width so the controls shrink to fit. 1920x1080 gives 108
    // pixels, while 1000x1000 gives 56.25, not 100. Positions are offsets from the bottom left and
    // bottom right corners, so the two groups stay at the edges on wide screens.
    float u = std::min(h, w * 0.5625f) / 10.f;  // one tenth of a 16:9 screen's height
    Layout l;
    l.steerLeft = {0.6f * u, h - 2.1f * u, 1.5f * u, 1.5f * u};
    l.steerRight = {2.4f * u, h - 2.1f * u, 1.5f * u, 1.5f * u};
    l.tiltBar = {0.6f * u, h - 1.6f * u, 5.f * u, 0.9f * u};
    l.wheelCenter = {2.5f * u, h - 2.5f * u};
    l.wheelRadius = 1.8f * u;
    l.stickCenter = {2.2f * u, h - 2.2f * u};
    l.stickRadius = 1.4f * u;
    l.gas = {w - 1.9f * u, h - 3.0f * u, 1.3f * u, 2.4f * u};
    l.brake = {w - 3.6f * u, h - 2.2f * u, 1.4f * u, 1.6f * u};
    l.handbrake = {w - 3.6f * u, h - 4.0f * u, 1.4f * u, 1.4f * u};
    l.nitro = {w - 1.9f * u, h - 4.6f * u, 1.3f * u, 1.3f * u};
    return l;
}

MobileVehicleControls* MobileControlsOverlay::Shown() const {
    if (!engine_.System<VehicleSettings>().mobileControllerEnabled) return nullptr;
    MobileVehicleControls* controls = engine_.System<VehiclePackage>().ActiveMobileControls();
    return controls && controls->isActiveAndEnabled() ? controls : nullptr;
}

MobileControlsOverlay::Control MobileControlsOverlay::HitTest(Vector2 p, MobileControllerMode mode) const {
    Layout l = Layout::For(screen_);
    if (Inside(l.handbrake, p)) return Control::Handbrake;
    if (Inside(l.nitro, p)) return Control::Nitro;
    // The joystick's vertical axis takes the place of the pedals, so in that mode their areas must
    // not respond; Draw leaves them out too.
    if (mode != MobileControllerMode::Joystick) {
        if (Inside(l.gas, p)) return Control::Gas;
        if (Inside(l.brake, p)) return Control::Brake;
    }
    // The steering controls of different modes share the bottom left corner, so just the current
    // mode's areas may be tested.
    switch (mode) {
        case MobileControllerMode::TouchButtons:
            if (Inside(l.steerLeft, p)) return Control::SteerLeft;
            if (Inside(l.steerRight, p)) return Control::SteerRight;
            break;
        case MobileControllerMode::Tilt:
            if (Inside(l.tiltBar, p)) return Control::Tilt;
            break;
        case MobileControllerMode::SteeringWheel:
            if (InsideCircle(l.wheelCenter, l.wheelRadius, p)) return Control::Wheel;
            break;
        case MobileControllerMode::Joystick:
            if (InsideCircle(l.stickCenter, l.stickRadius, p)) return Control::Stick;
            break;
    }
    return Control::None;
}

void MobileControlsOverlay::Drag(Vector2 p) {
    Layout l = Layout::For(screen_);
    MobileVehicleControls* controls = Shown();
    switch (held_) {
        case Control::Tilt:
            // Absolute: the bar's left end is -1, its middle 0 and its right end 1. The clamp
            // holds the value once the pointer leaves the bar.
            tilt_ = Clamp((p.x - l.tiltBar.x) / l.tiltBar.width * 2 - 1, -1.f, 1.f);
            break;
        case Control::Wheel: {
            float angle = AngleAround(l.wheelCenter, p);
            // The measured angle jumps between 180 and -180, so the step is taken the short way
            // round: from 175 to -170 is 15 degrees, not -345. Adding up steps is what lets the
            // wheel turn beyond half a circle.
            float delta = std::remainder(angle - grabAngle_, 360.f);
            float limit = controls ? controls->maxWheelAngle : 270.f;
            wheelAngle_ = Clamp(wheelAngle_ + delta, -limit, limit);
            // Moves on even when the wheel is at its limit, so turning back takes effect at once.
            grabAngle_ = angle;
            break;
        }
        case Control::Stick: {
            // The radius is kept to at least 1 so an empty screen does not divide by zero.
            Vector2 d = (p - l.stickCenter) * (1.f / std::max(l.stickRadius, 1.f));
            float length = d.Magnitude();
            // Outside the circle just the direction counts, which keeps the stick's length at 1 or
            // less.
            if (length > 1) d = d * (1.f / length);
            stick_ = {d.x, -d.y};  // screen y runs down, the stick's up drives
            break;
        }
        default:
            break;
    }
}

bool MobileControlsOverlay::HandleEvent(const SDL_Event& event) {
    MobileVehicleControls* controls = Shown();
    if (!controls) {
        held_ = Control::None;
        return false;
    }
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN: {
            if (event.button.button != SDL_BUTTON_LEFT) return false;
            pointer_ = {static_cast<float>(event.button.x), static_cast<float>(event.button.y)};
            held_ = HitTest(pointer_, engine_.System<VehicleSettings>().mobileController);
            if (held_ == Control::Wheel) grabAngle_ = AngleAround(Layout::For(screen_).wheelCenter, pointer_);
            Drag(pointer_);
            return held_ != Control::None;
        }
        case SDL_MOUSEMOTION:
            pointer_ = {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)};
            if (held_ == Control::None) return false;
            Drag(pointer_);
            return true;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button != SDL_BUTTON_LEFT) return false;
            held_ = Control::None;
            return false;
        default:
            return false;
    }
}

// Writes the values of all modes, not just the selected one. Each control not held by the mouse
// follows the keys, so both ways of driving work together.
void MobileControlsOverlay::Update(const Input& input, float realDeltaTime) {
    MobileVehicleControls* c = Shown();
    if (!c) {
        held_ = Control::None;
        return;
    }
    float keySteer = input.Steering();
    float keyGas = input.GetAction(Action::Throttle), keyBrake = input.GetAction(Action::Brake);
    // The stronger of mouse and keys wins: a held pedal is full travel, and otherwise an analog
    // throttle of 0.3 passes through as 0.3.
    c->gas = std::max(held_ == Control::Gas ? 1.f : 0.f, keyGas);
    c->brake = std::max(held_ == Control::Brake ? 1.f : 0.f, keyBrake);
    c->handbrake = std::max(held_ == Control::Handbrake ? 1.f : 0.f, input.GetAction(Action::Handbrake));
    c->nitro = held_ == Control::Nitro || input.GetAction(Action::Nitro) > 0.5f;
    // The buttons are on or off, so analog steering counts as pressed once it passes half travel.
    c->steerLeft = held_ == Control::SteerLeft || keySteer < -0.5f;
    c->steerRight = held_ == Control::SteerRight || keySteer > 0.5f;
    // Unlike the wheel, the tilt has no gradual return and takes the keys' value immediately.
    if (held_ != Control::Tilt) tilt_ = keySteer;
    c->tiltAngle = tilt_ * c->maxTiltAngle;
    if (held_ != Control::Wheel) {
        // Let go, the wheel turns back to where the keys hold it.
        float rest = keySteer * c->maxWheelAngle;
        // Negative frame times count as 0, so the step never turns the wheel away from its rest
        // position.
        wheelAngle_ = MoveTowards(wheelAngle_, rest, kWheelReturnSpeed * std::max(realDeltaTime, 0.f));
    }
    c->wheelAngle = wheelAngle_;
    // Throttle minus brake becomes the vertical axis, so both fully pressed cancel out to 0.
    if (held_ != Control::Stick) stick_ = {keySteer, keyGas - keyBrake};
    c->joystick = stick_;
}

void MobileControlsOverlay::Draw(ImDrawList& list) const {
    MobileVehicleControls* c = Shown();
    if (!c) return;
    MobileControllerMode mode = engine_.System<VehicleSettings>().mobileController;
    Layout l = Layout::For(screen_);
    switch (mode) {
        case MobileControllerMode::TouchButtons:
            Button(list, l.steerLeft, c->steerLeft, "<");
            Button(list, l.steerRight, c->steerRight, ">");
            break;
        case MobileControllerMode::Tilt: {
            const Rect& b = l.tiltBar;
            list.AddRectFilled({b.x, b.y}, {b.x + b.width, b.y + b.height}, Shade(false, 0.5f),
                               b.height * 0.5f);
            float x =
                b.x + b.width * (0.5f + 0.5f * Clamp(c->tiltAngle / std::max(c->maxTiltAngle, 1e-3f), -1, 1));
            list.AddCircleFilled({x, b.y + b.height * 0.5f}, b.height * 0.6f, Shade(held_ == Control::Tilt));
            break;
        }
        case MobileControllerMode::SteeringWheel: {
            ImVec2 center{l.wheelCenter.x, l.wheelCenter.y};
            float r = l.wheelRadius;
            list.AddCircle(center, r * 0.85f, Shade(held_ == Control::Wheel), 48, r * 0.22f);
            // Three spokes turned by the wheel's angle.
            for (float spoke : {-90.f, 30.f, 150.f}) {
                float a = (spoke + c->wheelAngle) * kDeg2Rad;
                list.AddLine(center, {center.x + std::cos(a) * r * 0.8f, center.y + std::sin(a) * r * 0.8f},
                             Shade(held_ == Control::Wheel), r * 0.12f);
            }
            list.AddCircleFilled(center, r * 0.2f, Shade(true));
            break;
        }
        case MobileControllerMode::Joystick: {
            ImVec2 center{l.stickCenter.x, l.stickCenter.y};
            list.AddCircleFilled(center, l.stickRadius, Shade(false, 0.45f), 40);
            list.AddCircle(center, l.stickRadius, Shade(true), 40, 2);
            ImVec2 knob{center.x + c->joystick.x * l.stickRadius, center.y - c->joystick.y * l.stickRadius};
            list.AddCircleFilled(knob, l.stickRadius * 0.4f, Shade(held_ == Control::Stick), 32);
            break;
        }
    }
    if (mode != MobileControllerMode::Joystick) {
        Button(list, l.gas, c->gas > 0.5f, "GAS");
        Button(list, l.brake, c->brake > 0.5f, "BRAKE");
    }
    Button(list, l.handbrake, c->handbrake > 0.5f, "HB");
    Button(list, l.nitro, c->nitro, "N2O");
}

}  // namespace gx
