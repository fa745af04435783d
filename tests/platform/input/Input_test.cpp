#include "platform/input/Input.h"

#include <gtest/gtest.h>

namespace gx {
namespace {

// While blocked the game reads nothing; a key held across the block reads as held after it, not as a
// fresh press that would, say, pause the game.
TEST(InputBlock, ABlockedInputReadsNothingAndGivesNoPressWhenItEnds) {
    Input input;
    input.SetKey(Key::W, true);
    input.SetAnalog(Action::SteerRight, 0.5f);
    input.SetBlocked(true);
    EXPECT_FALSE(input.GetKey(Key::W));
    EXPECT_FALSE(input.GetKeyDown(Key::W));
    EXPECT_EQ(input.GetAction(Action::Throttle), 0);
    EXPECT_EQ(input.Steering(), 0);

    input.BeginFrame();
    input.SetKey(Key::Escape, true);
    EXPECT_FALSE(input.GetActionDown(Action::Pause));
    input.BeginFrame();
    input.SetBlocked(false);
    EXPECT_TRUE(input.GetKey(Key::W));
    EXPECT_FALSE(input.GetKeyDown(Key::W));
    EXPECT_TRUE(input.GetKey(Key::Escape));
    EXPECT_FALSE(input.GetActionDown(Action::Pause));
    EXPECT_EQ(input.GetAction(Action::Throttle), 1);
    EXPECT_FLOAT_EQ(input.Steering(), 0.5f);
}

}  // namespace
}  // namespace gx
