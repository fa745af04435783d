/*
 * Checks a vertical list in a scrolling view and, in a separate test, the playback of animator
 * states. The layout group places the lines and sets the content's height, and the view turns that
 * height into a scroll range. The layout must therefore have run before any scroll position means
 * something.
 */
#include "platform/ui/ScrollRect.h"

#include "platform/ui/Animator.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "support/EngineFixture.h"

namespace gx::test {
namespace {

// Canvas/List (100 tall) holding Content, a vertical stack of five 80-unit lines.
class ScrollRectTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        GameObject* canvas = engine->CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* list = engine->CreateObject("List", &canvas->transform());
        list->AddComponent<RectTransform>()->sizeDelta = {300, 100};
        view = list->AddComponent<ScrollRect>();
        GameObject* c = engine->CreateObject("Content", &list->transform());
        content = c->AddComponent<RectTransform>();
        // Anchors along the parent's top edge and a pivot at the top make the content span the
        // list's width and grow downwards, so a larger y offset reveals lower lines.
        content->anchorMin = {0, 1};
        content->anchorMax = {1, 1};
        content->pivot = {0.5f, 1};
        content->sizeDelta = {0, 0};
        layout = c->AddComponent<VerticalLayoutGroup>();
        for (int i = 0; i < 5; ++i)
            engine->CreateObject("Line", &c->transform())->AddComponent<RectTransform>()->sizeDelta = {0, 80};
        view->content = content;
        view->horizontal = false;
    }
    ScrollRect* view = nullptr;
    RectTransform* content = nullptr;
    VerticalLayoutGroup* layout = nullptr;
};

TEST_F(ScrollRectTest, LayoutStacksLinesAndTheViewScrollsWithinTheContent) {
    Frame();  // the layout runs after the frame
    // Five lines of 80 give 400, and the third starts below two of them, at -160.
    EXPECT_FLOAT_EQ(content->Size().y, 400);
    RectTransform* third = content->transform().GetChild(2).gameObject().GetComponent<RectTransform>();
    EXPECT_FLOAT_EQ(third->anchoredPosition.y, -160);

    EXPECT_FLOAT_EQ(view->normalizedPosition().y, 1);  // a fresh list shows its top
    std::vector<float> seen;
    view->onValueChanged.Subscribe([&](Vector2 p) { seen.push_back(p.y); });
    // The range is 400 - 100 = 300, so 150 is half way. The normalized value runs from 1 at the
    // top to 0 at the end.
    EXPECT_TRUE(view->ScrollBy({0, 150}));
    EXPECT_NEAR(view->normalizedPosition().y, 0.5f, 1e-5f);
    view->ScrollBy({0, 1000});  // stops at the end
    EXPECT_NEAR(view->normalizedPosition().y, 0, 1e-5f);
    EXPECT_NEAR(content->anchoredPosition.y, 300, 1e-3f);
    view->ScrollBy({0, 10});  // already at the end: no change, no event
    // Only the moves by 150 and 1000 changed the position, so those are the two events.
    EXPECT_EQ(seen.size(), 2u);

    view->SetNormalizedPosition({0, 1});
    EXPECT_NEAR(content->anchoredPosition.y, 0, 1e-3f);

    content->transform().GetChild(4).gameObject().SetActive(false);
    // Rebuild applies the layout without waiting for a frame; the inactive line no longer counts,
    // leaving 4 x 80 = 320.
    layout->Rebuild();
    EXPECT_FLOAT_EQ(content->Size().y, 320);
}

TEST_F(ScrollRectTest, AnimatorPlayRestartsAStateAndEndsIt) {
    auto* animator = engine->CreateObject("Toast")->AddComponent<Animator>();
    // One state that lasts 1 s and does not loop, so it can be played as index 0 or as "Show".
    animator->states = {{"Show", 1, false}};
    int ended = 0;
    animator->onStateEnded.Subscribe([&](int) { ++ended; });
    EXPECT_TRUE(animator->Play(0));
    engine->RunSeconds(0.5);
    EXPECT_TRUE(animator->Play("Show"));  // from the start again
    EXPECT_NEAR(animator->normalizedTime(), 0, 1e-6f);
    // 0.5 s and 0.9 s would together have passed the end, so still playing here proves the
    // restart. The next 0.2 s bring the new run to 1.1 s and end it.
    engine->RunSeconds(0.9);
    EXPECT_TRUE(animator->isPlaying());
    engine->RunSeconds(0.2);
    EXPECT_FALSE(animator->isPlaying());
    EXPECT_EQ(ended, 1);
    // Index 3 has no state, so Play refuses it.
    EXPECT_FALSE(animator->Play(3));
}

}  // namespace
}  // namespace gx::test
