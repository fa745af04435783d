/*
 * Checks label and panel effects in a live engine: a tint and a shake when a text changes, a
 * count-up, and a fade-in. The tests create an object, add the component, step frames or seconds,
 * and read back the Text, transform or CanvasGroup it drives. The text-change tests let 1.1
 * seconds pass before they alter the text, so that the component has taken its resting state by
 * then. The count-up and the fade are checked without such a wait.
 */
#include "game/widgets/GX_AnimateTextOnChange.h"
#include "game/widgets/GX_CountAnimation.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "support/EngineFixture.h"

namespace gx::test {
namespace {

class LabelAnimationTest : public EngineFixture {};

TEST_F(LabelAnimationTest, LowerNumbersTurnTheLabelRed) {
    struct Case {
        const char* from;
        const char* to;
        bool red;
    };
    // Each case rebuilds the engine, so the previous label and its remembered text can't affect
    // the next one. "abc" to "-5" expects red, which fits unreadable text counting as 0, with -5
    // below it.
    for (Case c : {Case{"120", "80", true}, Case{"80", "120", false}, Case{"abc", "-5", true}}) {
        TearDown();
        SetUp();
        GameObject* o = engine->CreateObject("Coins");
        Text* text = o->AddComponent<Text>();
        text->text = c.from;
        text->color = Color::White();
        auto* anim = o->AddComponent<GX_AnimateTextOnChange>();
        anim->changeColorToRedOnLowerValue = true;
        anim->permanent = true;
        engine->RunSeconds(1.1);  // the default colour is taken during the first second
        text->text = c.to;
        Frame();
        EXPECT_EQ(text->color == Color(1, 0, 0, 1), c.red) << c.from << " -> " << c.to;
    }
}

TEST_F(LabelAnimationTest, TintFadesBackUnlessPermanent) {
    GameObject* o = engine->CreateObject("Label");
    Text* text = o->AddComponent<Text>();
    text->color = Color::White();
    auto* anim = o->AddComponent<GX_AnimateTextOnChange>();
    anim->changeColorOnChange = true;
    anim->color = Color(0, 1, 0, 1);
    engine->RunSeconds(1.1);
    text->text = "changed";
    Frame();
    EXPECT_EQ(text->color, Color(0, 1, 0, 1));
    // Red is the channel to watch: it is 0 in the green tint and has to climb back to 1 in white.
    engine->RunSeconds(1.0);
    EXPECT_NEAR(text->color.r, 1.f, 0.01f);
}

TEST_F(LabelAnimationTest, ShakeMovesTheLabelThenPutsItBack) {
    GameObject* o = engine->CreateObject("Label");
    o->transform().SetLocalPosition({10, 20, 0});
    o->AddComponent<Text>();
    auto* anim = o->AddComponent<GX_AnimateTextOnChange>();
    anim->shake = true;
    engine->RunSeconds(1.1);
    o->GetComponent<Text>()->text = "hit";
    // Three frames land inside the shake and the 0.2 s after them outlast it. The last comparison
    // is exact, so the label has to return to its stored position, not merely close to it.
    Frames(3);
    EXPECT_NE(o->transform().localPosition(), (Vector3{10, 20, 0}));
    engine->RunSeconds(0.2);
    EXPECT_EQ(o->transform().localPosition(), (Vector3{10, 20, 0}));
}

TEST_F(LabelAnimationTest, CountUpReachesItsNumberInRealTime) {
    GameObject* o = engine->CreateObject("Prize");
    Text* text = o->AddComponent<Text>();
    text->text = "12,345";
    auto* count = o->AddComponent<GX_CountAnimation>();
    // GetNumber stores the label's number in originalValue and sets the text to "0", ready for
    // Count. The comma in "12,345" is skipped in parsing and does not come back in the final
    // "12345".
    count->GetNumber();
    EXPECT_EQ(text->text, "0");
    EXPECT_FLOAT_EQ(count->originalValue, 12345.f);
    count->Count();
    engine->time.timeScale = 0;  // counts on real time
    int frames = 0;
    // The cap of 600 frames, ten seconds, ends the loop if the count does not finish. The expected
    // 0.82 s is about 49 frames, and the tolerance of 0.03 s allows nearly two frames either way.
    while (!count->endedAnimation && frames < 600) {
        Frame();
        ++frames;
    }
    EXPECT_NEAR(frames / 60.0, 0.82, 0.03);
    EXPECT_EQ(text->text, "12345");
    EXPECT_FALSE(count->enabled());
}

TEST_F(LabelAnimationTest, FormatsAndParsesNumbers) {
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3, where rounding to even would
    // give 2 and -2.
    EXPECT_EQ(GX_CountAnimation::FormatF0(2.5f), "3");
    EXPECT_EQ(GX_CountAnimation::FormatF0(-2.5f), "-3");
    EXPECT_EQ(GX_CountAnimation::FormatF0(0.4f), "0");
    EXPECT_FLOAT_EQ(GX_CountAnimation::ParseNumber("-1,234.5"), -1234.5f);
    EXPECT_FLOAT_EQ(GX_CountAnimation::ParseNumber("none"), 0.f);
}

TEST_F(LabelAnimationTest, FadeInRestartsEveryTimeItIsEnabled) {
    GameObject* o = engine->CreateObject("Panel");
    auto* group = o->AddComponent<CanvasGroup>();
    o->AddComponent<GX_UIFade>();
    EXPECT_EQ(group->alpha, 0.f);
    Frames(10);
    EXPECT_GT(group->alpha, 0.5f);
    EXPECT_LT(group->alpha, 1.f);
    engine->RunSeconds(1.0);
    EXPECT_EQ(group->alpha, 1.f);
    o->SetActive(false);
    // No frame runs between this call and the check, so the alpha is reset on enabling and not in
    // a later update.
    o->SetActive(true);
    EXPECT_EQ(group->alpha, 0.f);
}

}  // namespace
}  // namespace gx::test
