/*
 * Checks label slides, alone, chained and with a count-up inside, and the helpers that create and
 * play sounds. A slide is built at its resting place, one very short frame moves it to its
 * starting place, and Animate sends it back. Waiting times follow from the slide speed of 5000
 * units per second. The sound tests look at the audio sources themselves and use clips of a known
 * length.
 */
#include "game/widgets/GX_ButtonSlideAnimation.h"
#include "game/widgets/GX_CountAnimation.h"
#include "game/widgets/GX_CreateAudioSource.h"
#include "game/widgets/GX_PlaySound.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/EngineFixture.h"

namespace gx::test {
namespace {

AudioClipPtr Beep(float seconds) {
    // One channel at 8000 samples per second: half a second becomes 4000 samples.
    return AudioClip::Create("beep", 8000, 1, std::vector<float>(static_cast<size_t>(8000 * seconds), 0.5f));
}

class SlideTest : public EngineFixture {
protected:
    // Returns the slide and hands its object out through o. The resting position is set before the
    // slide is added, because that is where the slide has to end. The scope holds back the
    // component's start until the function returns, so slideFrom is already chosen by then.
    GX_ButtonSlideAnimation* MakeSlide(GameObject*& o, Vector2 rest,
                                       GX_ButtonSlideAnimation::SlideFrom from) {
        o = engine->CreateObject("Label");
        o->AddComponent<RectTransform>()->anchoredPosition = rest;
        Engine::ConstructionScope scope(*engine);
        auto* slide = o->AddComponent<GX_ButtonSlideAnimation>();
        slide->slideFrom = from;
        return slide;
    }
};

TEST_F(SlideTest, TopSlideArrivesAfterATenthOfARealSecond) {
    GameObject* o;
    auto* slide = MakeSlide(o, {30, 0}, GX_ButtonSlideAnimation::SlideFrom::Top);
    auto* rect = o->GetComponent<RectTransform>();
    // A frame of 1 ms starts the component, which puts the label 500 units above its rest, while
    // hardly any time passes.
    Frame(0.001);
    EXPECT_EQ(rect->anchoredPosition, (Vector2{30, 500}));
    slide->Animate();
    engine->time.timeScale = 0;  // real time
    // 500 units at 5000 per second take 0.1 s, so half of that leaves 250 units to go.
    Frame(0.05);
    EXPECT_NEAR(rect->anchoredPosition.y, 250, 1);
    EXPECT_FALSE(slide->endedAnimation);
    Frame(0.05);
    EXPECT_EQ(rect->anchoredPosition, (Vector2{30, 0}));
    EXPECT_TRUE(slide->endedAnimation);
    // By the frame after its arrival the slide has turned itself off.
    Frame();
    EXPECT_FALSE(slide->enabled());
}

TEST_F(SlideTest, ChainedSlidesWaitAndACountUpEndsItsSlide) {
    GameObject *a, *b;
    auto* first = MakeSlide(a, {0, 0}, GX_ButtonSlideAnimation::SlideFrom::Left);
    auto* second = MakeSlide(b, {0, 0}, GX_ButtonSlideAnimation::SlideFrom::Right);
    second->playWhenThisEnds = first;
    Text* number = engine->CreateObject("Number", &b->transform())->AddComponent<Text>();
    number->text = "900";
    auto* count = number->gameObject().AddComponent<GX_CountAnimation>();
    // Sets the text to "0". The test does not call Count itself, so "900" at the end means the
    // second slide brought the count to its finish.
    count->GetNumber();
    Frame(0.001);
    first->Animate();
    second->Animate();
    // The first slide needs 2000 / 5000 = 0.4 s. The second was told to animate at the same moment
    // and, without the wait, would be done by now too.
    engine->RunSeconds(0.45);  // 2000 units at 5000 per second
    EXPECT_TRUE(first->endedAnimation);
    EXPECT_FALSE(second->endedAnimation) << "started only after the first";
    engine->RunSeconds(0.6);
    EXPECT_TRUE(second->endedAnimation);
    EXPECT_EQ(number->text, "900");
}

TEST_F(SlideTest, NewAudioSourceGoesUnderOneHolderAndLeavesWhenItsClipEnds) {
    GameObject* car = engine->CreateObject("Car");
    car->transform().SetPosition({5, 0, 5});
    // The two sources differ in distances and flags. The crash plays at once and is removed after
    // its clip; the flat one has both distances at 0, which gives a spatialBlend of 0, and stays
    // stopped.
    AudioSource* crash = GX_CreateAudioSource::NewAudioSource(car, "Crash Sound AudioSource", 5, 20, 0.8f,
                                                              Beep(0.5f), false, true, true);
    AudioSource* flat =
        GX_CreateAudioSource::NewAudioSource(car, "Flat", 0, 0, 1, Beep(2), true, false, false);
    ASSERT_TRUE(crash && flat);
    Transform* holder = car->transform().Find("All Audio Sources");
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->childCount(), 2);
    EXPECT_EQ(crash->transform().position(), (Vector3{5, 0, 5}));
    EXPECT_EQ(crash->spatialBlend, 1.f);
    EXPECT_EQ(flat->spatialBlend, 0.f);
    EXPECT_TRUE(crash->isPlaying());
    EXPECT_FALSE(flat->isPlaying());
    // The Ref turns false once the source is destroyed, when the raw pointer may no longer be
    // used. 0.6 s is just past the end of the 0.5 s clip.
    Ref<AudioSource> crashRef(crash);
    engine->RunSeconds(0.6);
    EXPECT_FALSE(crashRef);
    EXPECT_EQ(holder->childCount(), 1);
}

TEST_F(SlideTest, RandomSoundPlaysAtAPitchInItsRange) {
    GameObject* o = engine->CreateObject("Horn");
    auto* player = o->AddComponent<GX_PlaySound>();
    player->sounds = {Beep(1), Beep(1)};
    player->PlayCurrentSound();
    EXPECT_TRUE(player->source->isPlaying());
    // The pitch is drawn at random, so the test pins its range and not a value.
    EXPECT_GE(player->source->pitch, 0.9f);
    EXPECT_LE(player->source->pitch, 1.1f);
}

}  // namespace
}  // namespace gx::test
