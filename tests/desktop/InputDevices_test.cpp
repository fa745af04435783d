/*
 * Feeds hand-made SDL events to InputDevices and checks what Apply then writes into Input.
 * HandleEvent only gathers device state; the game's keys and actions change when Apply is called,
 * and its second argument says whether the keyboard is captured. No window or real device is
 * needed.
 */
#include "platform/desktop/InputDevices.h"

#include <gtest/gtest.h>

namespace gx {
namespace {

SDL_Event KeyEvent(SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    return e;
}
SDL_Event PadButton(SDL_GameControllerButton button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = static_cast<Uint8>(button);
    return e;
}
SDL_Event PadAxis(SDL_GameControllerAxis axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = static_cast<Uint8>(axis);
    e.caxis.value = value;
    return e;
}

TEST(InputDevices, StickAndTriggersGiveSteeringAndPedalsOutsideTheDeadZone) {
    InputDevices devices;
    Input input;
    // 3000 / 32767 is about 0.09, below the dead zone of 0.15.
    devices.HandleEvent(PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 3000));  // inside the dead zone
    devices.HandleEvent(PadAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767));
    devices.Apply(input, false);
    EXPECT_EQ(input.Steering(), 0.f);
    EXPECT_EQ(input.GetAction(Action::Throttle), 1.f);
    devices.HandleEvent(PadAxis(SDL_CONTROLLER_AXIS_LEFTX, -32768));
    // About half travel: (0.5 - 0.15) / 0.85 is roughly 0.41, so the brake starts from 0 at the
    // edge of the dead zone without a jump.
    devices.HandleEvent(PadAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 16384));
    devices.Apply(input, false);
    EXPECT_FLOAT_EQ(input.Steering(), -1.f);
    EXPECT_NEAR(input.GetAction(Action::Brake), (0.5f - 0.15f) / 0.85f, 1e-3f)
        << "rescaled from the dead zone's edge";
    // 4915 / 32767 falls just short of 0.15, so it still gives 0.
    for (auto [raw, expected] : {std::pair<Sint16, float>{0, 0}, {4915, 0}, {32767, 1}, {-32768, -1}})
        EXPECT_NEAR(InputDevices::AxisValue(raw, 0.15f), expected, 1e-3f) << raw;
}

TEST(InputDevices, ButtonsAndKeysAreTheGameKeysAndOneDeviceNeverCancelsAnother) {
    InputDevices devices;
    Input input;
    devices.HandleEvent(KeyEvent(SDL_SCANCODE_H, true));
    devices.HandleEvent(PadButton(SDL_CONTROLLER_BUTTON_B, true));  // the pad's horn
    // The key goes up while the pad button stays down. If both shared one state, this release
    // would silence the horn.
    devices.HandleEvent(KeyEvent(SDL_SCANCODE_H, false));
    devices.Apply(input, false);
    EXPECT_TRUE(input.GetKey(Key::H)) << "the pad still holds the horn";
    devices.HandleEvent(PadButton(SDL_CONTROLLER_BUTTON_B, false));
    devices.HandleEvent(PadButton(SDL_CONTROLLER_BUTTON_START, true));
    devices.Apply(input, false);
    EXPECT_FALSE(input.GetKey(Key::H));
    EXPECT_TRUE(input.GetActionDown(Action::Pause));

    Key key;
    // Both shift keys lead to the one game key.
    EXPECT_TRUE(InputDevices::KeyForScancode(SDL_SCANCODE_RSHIFT, key));
    EXPECT_EQ(key, Key::LeftShift);
    EXPECT_FALSE(InputDevices::KeyForScancode(SDL_SCANCODE_Z, key));
}

TEST(InputDevices, KeysSetByAScriptStayUntilADeviceChangesThem) {
    InputDevices devices;
    Input input;
    // A first Apply with nothing held, so the next one has only the A key to report. W never
    // changed on a device and must be left alone.
    devices.Apply(input, false);
    input.SetKey(Key::W, true);  // "hold W 2" in a script
    devices.HandleEvent(KeyEvent(SDL_SCANCODE_A, true));
    devices.Apply(input, false);
    EXPECT_TRUE(input.GetKey(Key::W));
    EXPECT_TRUE(input.GetKey(Key::A));
}

TEST(InputDevices, ACapturedKeyboardDrivesNothingAndReleaseAllLetsGo) {
    InputDevices devices;
    Input input;
    devices.HandleEvent(KeyEvent(SDL_SCANCODE_W, true));
    devices.HandleEvent(PadButton(SDL_CONTROLLER_BUTTON_A, true));
    devices.Apply(input, true);
    EXPECT_FALSE(input.GetKey(Key::W)) << "typing in a field";
    EXPECT_TRUE(input.GetKey(Key::Space)) << "the pad is not the keyboard";
    // W was never released, so it counts again as soon as the capture ends.
    devices.Apply(input, false);
    EXPECT_TRUE(input.GetKey(Key::W));
    // Clears what the devices hold; Input follows at the next Apply.
    devices.ReleaseAll();
    devices.Apply(input, false);
    EXPECT_FALSE(input.GetKey(Key::W));
    EXPECT_FALSE(input.GetKey(Key::Space));
}

}  // namespace
}  // namespace gx
