/*
 * Drives tweens frame by frame through the engine and checks the values they write and the
 * callbacks they raise. Each test starts a tween on the fixture's image or on an object it
 * creates, advances time with Run, then reads the animated property and the handle. Every duration
 * divides evenly into 1/64 s frames, so a test can look at the exact frame on which a tween ends
 * and at the one before it. The tween system's active count shows whether ended tweens are also
 * dropped.
 */
#include "platform/tween/Tween.h"

#include "platform/tween/TweenSystem.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/EngineFixture.h"

namespace gx::test {
namespace {

// Frames of 1/64 s add up exactly in binary, so "after 0.75 s" is exactly 48 frames.
constexpr double kFrame = 1.0 / 64.0;

class TweenTest : public EngineFixture {
protected:
    // The base setup comes first because the next line already needs the engine.
    void SetUp() override {
        EngineFixture::SetUp();
        image = engine->CreateObject("Loading")->AddComponent<Image>();
    }
    void Run(int frames) { Frames(frames, kFrame); }
    TweenSystem& tweens() { return engine->System<TweenSystem>(); }
    Image* image = nullptr;
};

TEST_F(TweenTest, FadeEndsExactlyAtItsTargetAndCompletesOnce) {
    image->color = {1, 1, 1, 0};
    int completed = 0;
    TweenHandle fade = Tween::Fade(image, 1, 0.75f).SetEase(Ease::InOutSine).OnComplete([&] { ++completed; });

    // 24 frames are 0.375 s, half of the 0.75 s fade; 23 more leave it one frame short of its end.
    Run(24);
    EXPECT_NEAR(image->color.a, 0.5f, 1e-4f);  // in-out sine is half way at half time
    Run(23);
    EXPECT_LT(image->color.a, 1);
    EXPECT_TRUE(fade.IsActive());
    Run(1);
    EXPECT_EQ(image->color.a, 1);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(fade.IsActive());
    // Running on after the end shows that the callback does not repeat and that the system has let
    // the tween go.
    Run(30);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(tweens().activeCount(), 0u);
}

TEST_F(TweenTest, EndlessRestartLoopKeepsPulsingAndYoyoEndsWhereItBegan) {
    image->SetFillAmount(0.815f);
    int loops = 0;
    TweenHandle pulse =
        Tween::Fill(image, 1, 0.25f).SetEase(Ease::Linear).SetLoops(-1).OnStepComplete([&] { ++loops; });
    Run(8);  // half way
    // Half of the way from 0.815 to 1 is 0.0925, giving 0.9075.
    EXPECT_NEAR(image->fillAmount(), 0.9075f, 1e-5f);
    Run(8);  // the loop ends and starts again from the start value
    EXPECT_NEAR(image->fillAmount(), 0.815f, 1e-5f);
    // 640 frames at 16 per loop add 40 loops to the one already counted, hence 41 below.
    Run(64 * 10);
    EXPECT_TRUE(pulse.IsPlaying());
    EXPECT_EQ(loops, 41);

    auto* rect = engine->CreateObject("Toast")->AddComponent<RectTransform>();
    Tween::Move(rect, {0, 100}, 0.5f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
    // 48 frames are 0.75 s: 0.5 s up to 100, then half of the 0.5 s return leg, which leaves 50.
    Run(48);
    EXPECT_NEAR(rect->anchoredPosition.y, 50, 1e-3f);  // on the way back
    Run(16);
    EXPECT_EQ(rect->anchoredPosition, (Vector2{0, 0}));
}

TEST_F(TweenTest, UnscaledTweensRunWhileTheGameIsPausedAndScaledOnesWait) {
    auto* group = engine->CreateObject("Panel")->AddComponent<CanvasGroup>();
    group->alpha = 0;
    image->color.a = 0;
    engine->time.timeScale = 0;
    // SetUpdate(true) puts this fade on unscaled time, so a timeScale of 0 stops only the group's
    // fade below.
    Tween::Fade(image, 1, 0.5f).SetUpdate(true);
    Tween::Fade(group, 1, 0.5f);
    Run(64);
    EXPECT_EQ(image->color.a, 1);
    EXPECT_EQ(group->alpha, 0);
    engine->time.timeScale = 1;
    // The waiting fade has lost nothing to the pause: its full 0.5 s, 32 frames, is played from
    // here.
    Run(32);
    EXPECT_EQ(group->alpha, 1);
}

TEST_F(TweenTest, TweenOnADestroyedTargetEndsSilently) {
    int completed = 0;
    TweenHandle fade = Tween::Fade(image, 0, 1).OnComplete([&] { ++completed; });
    // The delayed call is tied to the image too, so its callback must be dropped along with the
    // fade's.
    TweenHandle call = Tween::DelayedCall(*engine, image, 0.5f, [&] { ++completed; });
    Run(8);
    engine->Destroy(&image->gameObject());
    EXPECT_FALSE(fade.IsActive());  // at once, though the object is freed only at frame end
    Run(128);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(tweens().activeCount(), 0u);
    fade.Kill(true);  // a dead handle: nothing happens
    fade.SetEase(Ease::OutBack).SetLoops(3);

    // A null target yields an inactive handle, which callers can use like any other dead one.
    EXPECT_FALSE(Tween::Fade(static_cast<Image*>(nullptr), 1, 1).IsActive());
}

TEST_F(TweenTest, KillStopsWhereItIsOrCompletesAndStartsWhatIsChained) {
    image->SetFillAmount(0);
    int filled = 0;
    TweenHandle fill = Tween::Fill(image, 1, 0.25f).SetEase(Ease::Linear).OnComplete([&] { ++filled; });
    Run(8);
    fill.Kill();
    // The value is read after Kill and compared exactly, since even one more step would change it.
    float stoppedAt = image->fillAmount();
    Run(32);
    EXPECT_EQ(image->fillAmount(), stoppedAt);
    EXPECT_EQ(filled, 0);
    fill.Kill();  // again: no-op
    TweenHandle().Kill(true);

    // The loading screen's close: fill, then fade, then hide.
    bool hidden = false;
    TweenHandle closeFill = Tween::Fill(image, 1, 0.25f).SetEase(Ease::Linear);
    TweenHandle closeFade =
        Tween::Fade(image, 0, 0.25f).SetEase(Ease::Linear).OnComplete([&] { hidden = true; });
    // Then holds the fade back until the fill completes, so the chain takes 16 frames for the fill
    // and 16 for the fade. At frame 31 the alpha is still above 0.
    closeFill.Then(closeFade);
    Run(16);
    EXPECT_EQ(image->fillAmount(), 1);
    EXPECT_EQ(image->color.a, 1);  // the fade has waited
    Run(15);
    EXPECT_GT(image->color.a, 0);
    Run(1);
    EXPECT_EQ(image->color.a, 0);
    EXPECT_TRUE(hidden);

    image->color.a = 1;
    int done = 0;
    // Kill(true) jumps to the target and runs OnComplete at once, so no frame is needed before the
    // checks.
    Tween::Fade(image, 0, 5).OnComplete([&] { ++done; }).Kill(true);
    EXPECT_EQ(image->color.a, 0);
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, OutBackOvershootsThenSettlesOnTheTarget) {
    Transform& t = image->transform();
    t.SetLocalScale({0, 0, 0});
    Tween::Scale(&t, {1, 1, 1}, 0.5f).SetEase(Ease::OutBack);
    float peak = 0;
    // The overshoot lies between start and end, so the scale is sampled after each of the 32
    // frames that make up 0.5 s.
    for (int i = 0; i < 32; ++i) {
        Run(1);
        peak = std::max(peak, t.localScale().x);
    }
    EXPECT_GT(peak, 1.05f);
    EXPECT_EQ(t.localScale(), Vector3::One());
}

}  // namespace
}  // namespace gx::test
