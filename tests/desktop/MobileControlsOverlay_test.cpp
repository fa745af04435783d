#include "platform/desktop/MobileControlsOverlay.h"

#include <SDL.h>

#include "desktop/DesktopPicture.h"
#include "platform/engine/Engine.h"
#include "platform/vehicle/MobileVehicleControls.h"
#include "platform/vehicle/VehiclePackage.h"

namespace gx::test {
namespace {

using Layout = MobileControlsOverlay::Layout;

class MobileControlsOverlayTest : public DesktopFixture {
protected:
    void SetUp() override {
        DesktopFixture::SetUp();
        AddCamera({0, 2, -5}, {0, 0, 0}, Color{0.1f, 0.1f, 0.1f, 1});
        controls = engine->CreateObject("Mobile Controls")->AddComponent<MobileVehicleControls>();
        engine->System<VehiclePackage>().SetMobileControllerEnabled(true);
        Open(640, 360);
        layout = Layout::For({640, 360});
    }
    static void Mouse(Uint32 type, Vector2 p) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = static_cast<int>(p.x);
            e.motion.y = static_cast<int>(p.y);
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = static_cast<int>(p.x);
            e.button.y = static_cast<int>(p.y);
        }
        SDL_PushEvent(&e);
    }
    static void KeyW(bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = SDL_SCANCODE_W;
        SDL_PushEvent(&e);
    }

    MobileVehicleControls* controls = nullptr;
    Layout layout;
};

TEST_F(MobileControlsOverlayTest, PedalsAndArrowsHoldWhileThePointerHoldsThem) {
    engine->System<VehiclePackage>().SetMobileController(MobileControllerMode::TouchButtons);
    Mouse(SDL_MOUSEBUTTONDOWN, layout.gas.center());
    RunFrames(1);
    EXPECT_EQ(controls->gas, 1.f);
    EXPECT_FALSE(platform->input().mouseDown) << "the press went to the pedal, not the game";
    Mouse(SDL_MOUSEBUTTONUP, layout.gas.center());
    Mouse(SDL_MOUSEBUTTONDOWN, layout.steerLeft.center());
    RunFrames(1);
    EXPECT_EQ(controls->gas, 0.f);
    EXPECT_TRUE(controls->steerLeft);
    EXPECT_FALSE(controls->steerRight);
    // The keyboard keeps driving beside the one pointer.
    KeyW(true);
    RunFrames(1);
    EXPECT_EQ(controls->gas, 1.f);
    EXPECT_TRUE(controls->steerLeft);
    Mouse(SDL_MOUSEBUTTONUP, layout.steerLeft.center());
    KeyW(false);
    RunFrames(1);
    EXPECT_FALSE(controls->steerLeft);
    EXPECT_EQ(controls->gas, 0.f);
}

TEST_F(MobileControlsOverlayTest, TheWheelTurnsWithTheDragAndReturnsWhenLetGo) {
    engine->System<VehiclePackage>().SetMobileController(MobileControllerMode::SteeringWheel);
    Vector2 c = layout.wheelCenter;
    float r = layout.wheelRadius * 0.7f;
    Mouse(SDL_MOUSEBUTTONDOWN, {c.x, c.y - r});  // top of the wheel
    Mouse(SDL_MOUSEMOTION, {c.x + r * 0.7071f, c.y - r * 0.7071f});
    Mouse(SDL_MOUSEMOTION, {c.x + r, c.y});  // a quarter turn clockwise
    RunFrames(1);
    EXPECT_NEAR(controls->wheelAngle, 90.f, 2.f);
    Mouse(SDL_MOUSEBUTTONUP, {c.x + r, c.y});
    RunFrames(1);
    for (int i = 0; i < 30 && controls->wheelAngle != 0; ++i) {
        SDL_Delay(10);
        RunFrames(1);
    }
    EXPECT_EQ(controls->wheelAngle, 0.f);
}

TEST_F(MobileControlsOverlayTest, TheStickAndTheTiltBarFollowThePointer) {
    engine->System<VehiclePackage>().SetMobileController(MobileControllerMode::Joystick);
    Vector2 c = layout.stickCenter;
    Mouse(SDL_MOUSEBUTTONDOWN, c);
    Mouse(SDL_MOUSEMOTION, {c.x + layout.stickRadius * 3, c.y});  // far past the rim: full right
    RunFrames(1);
    EXPECT_NEAR(controls->joystick.x, 1.f, 0.01f);
    EXPECT_NEAR(controls->joystick.y, 0.f, 0.02f) << "pixel rounding only";
    Mouse(SDL_MOUSEBUTTONUP, c);
    RunFrames(1);
    EXPECT_EQ(controls->joystick, Vector2{});

    engine->System<VehiclePackage>().SetMobileController(MobileControllerMode::Tilt);
    const Rect& bar = layout.tiltBar;
    Mouse(SDL_MOUSEBUTTONDOWN, {bar.x + bar.width * 0.25f, bar.center().y});
    RunFrames(1);
    EXPECT_NEAR(controls->tiltAngle, -0.5f * controls->maxTiltAngle, 0.5f);
    Mouse(SDL_MOUSEBUTTONUP, bar.center());
}

TEST_F(MobileControlsOverlayTest, HiddenControlsTakeNoClicksAndDrawNothing) {
    auto bright = [](Picture::Pixel p) { return p.r > 150 && p.g > 150 && p.b > 150; };
    RunFrames(1);
    Picture shown = Shoot("shown.png");
    EXPECT_GT(shown.Count(520, 150, 640, 360, bright), 300) << "pedals on the right";

    engine->System<VehiclePackage>().SetMobileControllerEnabled(false);
    Mouse(SDL_MOUSEBUTTONDOWN, layout.gas.center());
    RunFrames(1);
    EXPECT_EQ(controls->gas, 0.f);
    EXPECT_TRUE(platform->input().mouseDown) << "the press reaches the game";
    Mouse(SDL_MOUSEBUTTONUP, layout.gas.center());
    RunFrames(1);
    Picture hidden = Shoot("hidden.png");
    EXPECT_EQ(hidden.CountAll(bright), 0);
}

}  // namespace
}  // namespace gx::test
