/*
 * Checks callbacks that depend on a condition or value polled once per frame and tied to an owner
 * component. Tests change plain variables, advance frames by hand and count the calls. They cover
 * a condition that is already true, firing once, disposal, the owner's destruction and the order
 * relative to tweens.
 */
#include "platform/reactive/WatchSystem.h"

#include "platform/tween/Tween.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Image.h"
#include "support/EngineFixture.h"

namespace gx::test {
namespace {

class WatchTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        owner = engine->CreateObject("LoadingScreen")->AddComponent<Image>();
    }
    WatchSystem& watches() { return engine->System<WatchSystem>(); }
    Subscription WaitForLoaded() {
        return watches().WatchUntil(
            owner, [this] { return loaded; }, [this] { ++closed; });
    }
    Image* owner = nullptr;
    bool loaded = false;
    int closed = 0;
};

TEST_F(WatchTest, WatchUntilFiresOnTheSpotWhenAlreadyTrue) {
    loaded = true;
    Subscription sub = WaitForLoaded();
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(sub.disposed());
    Frames(3);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(watches().count(), 0u);
}

TEST_F(WatchTest, WatchUntilFiresOnceOnTheFirstFrameItReadsTrue) {
    Subscription sub = WaitForLoaded();
    Frames(5);
    EXPECT_EQ(closed, 0);
    loaded = true;
    Frame();
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(sub.disposed());
    // Falling and rising again must not fire a second time, because the watch ended with its first
    // call.
    loaded = false;
    Frame();
    loaded = true;
    Frames(3);
    EXPECT_EQ(closed, 1);
}

TEST_F(WatchTest, WatchUntilNeverFiresAfterDisposeOrItsOwnersDestruction) {
    Subscription sub = WaitForLoaded();
    sub.Dispose();
    sub.Dispose();
    loaded = true;
    Frame();
    EXPECT_EQ(closed, 0);

    loaded = false;
    WaitForLoaded();
    // Destroys the whole object, while the Watch test below destroys only the component; either
    // one has to end the watch.
    engine->Destroy(&owner->gameObject());
    loaded = true;  // true in the very frame the owner goes
    Frames(2);
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(watches().count(), 0u);
}

TEST_F(WatchTest, WatchRunsOnEveryChangeAndOptionallyForTheFirstValue) {
    int value = 1;
    std::vector<int> seen;
    auto sub = watches().Watch<int>(
        owner, [&] { return value; }, [&](const int& v) { seen.push_back(v); }, true);
    Frame();
    value = 2;
    value = 3;  // changes within one frame are seen once, as they stand at the check
    Frame();
    Frame();
    value = 4;
    Frame();
    // The first frame reports 1 because of the final `true` argument. The 2 is overwritten before
    // a check sees it, and the third frame adds nothing because the value is still 3.
    EXPECT_EQ(seen, (std::vector<int>{1, 3, 4}));

    engine->Destroy(owner);  // the component alone
    value = 5;
    Frame();
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(WatchTest, WatchesSeeWhatTweensDidInTheSameFrame) {
    owner->color.a = 0;
    Tween::Fade(owner, 1, 0.25f);
    float seenAtCompletion = -1;
    bool completedThisFrame = false;
    watches().WatchUntil(
        owner, [&] { return owner->color.a == 1; },
        [&] {
            seenAtCompletion = owner->color.a;
            // No active tween at this moment means the tween system finished its work before the
            // watches were checked in this frame.
            completedThisFrame = engine->FindSystem<TweenSystem>()->activeCount() == 0;
        });
    // 16 frames of 1/64 s make exactly the 0.25 s of the fade, with no rounding, so completion
    // falls on the last frame.
    Frames(16, 1.0 / 64.0);
    EXPECT_EQ(seenAtCompletion, 1);
    EXPECT_TRUE(completedThisFrame);
}

}  // namespace
}  // namespace gx::test
