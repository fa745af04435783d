/*
 * Checks three text widgets: toasts that clear themselves, a message box placed by an anchor
 * number, and a button that cycles through texts. The tests build the object tree by hand, link
 * labels and rects to the widget, and let a frame pass before they use it. Then they call Info,
 * CloseInfo or Press and read the label and rect back. Clearing and closing run on timers, so time
 * is stepped to just before or just after they fall due.
 */
#include "game/widgets/GX_UIInformer.h"
#include "game/widgets/UIChangeTextOnClickButton.h"
#include "game/widgets/UIInfoDisplayer.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/EngineFixture.h"

namespace gx::test {
namespace {

class ToastTest : public EngineFixture {
protected:
    // The label is a child of the informer's object and is linked by hand after the component is
    // added; callers step a frame before they rely on the informer.
    GX_UIInformer* MakeInformer() {
        GameObject* o = engine->CreateObject("Informer");
        Text* label = engine->CreateObject("InfoText", &o->transform())->AddComponent<Text>();
        auto* informer = o->AddComponent<GX_UIInformer>();
        informer->infoText = label;
        return informer;
    }
};

TEST_F(ToastTest, EachToastClearsTwoSecondsAfterItsOwnCall) {
    GX_UIInformer* informer = MakeInformer();
    Frame();
    informer->Info("first");
    engine->RunSeconds(1.0);
    informer->Info("second");
    EXPECT_EQ(informer->infoText->text, "second");
    // 2.05 s after the first call its timer empties the label, although "second" has been up for
    // just 1.05 s. A later toast does not cancel an earlier timer.
    engine->RunSeconds(1.05);  // the first call's clearing comes due
    EXPECT_EQ(informer->infoText->text, "");
}

TEST_F(ToastTest, ToastWaitsOnGameTime) {
    GX_UIInformer* informer = MakeInformer();
    Frame();
    informer->Info("paused");
    engine->time.timeScale = 0;
    // Three seconds would outlast the two-second delay, but at a timeScale of 0 no game time
    // passes. Nearly the whole wait is still ahead when the scale returns to 1, hence the 2.1 s
    // below.
    engine->RunSeconds(3.0);
    EXPECT_EQ(informer->infoText->text, "paused");
    engine->time.timeScale = 1;
    engine->RunSeconds(2.1);
    EXPECT_EQ(informer->infoText->text, "");
}

TEST_F(ToastTest, OnlyTheFirstToastSurvives) {
    GX_UIInformer* first = MakeInformer();
    // The later informer gives way to the one already held in Instance; after two frames one of
    // them is left.
    MakeInformer();
    Frames(2);
    EXPECT_EQ(GX_UIInformer::Instance.get(), first);
    EXPECT_EQ(engine->FindObjectsOfType<GX_UIInformer>().size(), 1u);
}

TEST_F(ToastTest, MessageBoxSitsAtItsAnchorWithTheDefaultOffsetAndSize) {
    GameObject* root = engine->CreateObject("InfoDisplayer");
    GameObject* box = engine->CreateObject("Box", &root->transform());
    auto* rect = box->AddComponent<RectTransform>();
    auto* label = engine->CreateObject("Text", &box->transform())->AddComponent<Text>();
    auto* displayer = root->AddComponent<UIInfoDisplayer>();
    displayer->informer = rect;
    displayer->text = label;
    Frame();
    EXPECT_FALSE(box->activeSelf()) << "closed before the first frame";

    struct Case {
        int anchor;
        Vector2 point, offset;
    };
    // Anchors run left then right, row by row: x is anchor % 2, and rows 0, 1 and 2 give y = 0,
    // 0.5 and 1. Anchor 3 is thus row 1 on the right, (1, 0.5). The default offsets point inward
    // from there, so the right side has -120, the top row -80 and the middle row no vertical
    // offset.
    for (Case c :
         {Case{0, {0, 0}, {120, 80}}, Case{1, {1, 0}, {-120, 80}}, Case{2, {0, 0.5f}, {120, 0}},
          Case{3, {1, 0.5f}, {-120, 0}}, Case{4, {0, 1}, {120, -80}}, Case{5, {1, 1}, {-120, -80}}}) {
        displayer->Info("CONNECTING ...", c.anchor);
        EXPECT_TRUE(box->activeSelf());
        EXPECT_EQ(rect->anchorMin, c.point);
        EXPECT_EQ(rect->pivot, c.point);
        EXPECT_EQ(rect->anchoredPosition, c.offset);
        EXPECT_EQ(rect->sizeDelta, (Vector2{750, 85}));
    }
    // An explicit offset and size replace the defaults. The call also leaves the anchors at (1,
    // 0), the value that the unknown anchor 9 below has to keep.
    displayer->Info("CREATING ROOM ...", 1, -150, 150, 650, 150);
    EXPECT_EQ(rect->anchoredPosition, (Vector2{-150, 150}));
    EXPECT_EQ(rect->sizeDelta, (Vector2{650, 150}));
    displayer->Info("odd", 9, 5, 6);  // unknown anchor: anchors kept, offset still set
    EXPECT_EQ(rect->anchorMin, (Vector2{1, 0}));
    EXPECT_EQ(rect->anchoredPosition, (Vector2{5, 6}));

    // The box is still open after 0.4 s and closed after 0.6 s, either side of the 0.5 s delay.
    // Closing empties the label as well.
    displayer->CloseInfo(0.5f);
    engine->RunSeconds(0.4);
    EXPECT_TRUE(box->activeSelf());
    engine->RunSeconds(0.2);
    EXPECT_FALSE(box->activeSelf());
    EXPECT_EQ(label->text, "");
}

TEST_F(ToastTest, CyclingButtonStepsThroughItsTextsAndRestartsWhenEnabled) {
    GameObject* o = engine->CreateObject("Filter");
    auto* button = engine->CreateObject("Button", &o->transform())->AddComponent<Button>();
    auto* label = engine->CreateObject("Label", &button->gameObject().transform())->AddComponent<Text>();
    UIChangeTextOnClickButton* cycle;
    {
        // The inner block ends the scope before the first frame, so texts is already filled when
        // the component starts.
        Engine::ConstructionScope scope(*engine);
        cycle = o->AddComponent<UIChangeTextOnClickButton>();
        cycle->texts = {"All", "free", "chase"};
    }
    int raised = 0;
    cycle->OnClickedButtonEvent.Subscribe([&] { ++raised; });
    Frame();
    std::vector<int> seen;
    for (int i = 0; i < 3; ++i) {
        button->Press();
        seen.push_back(cycle->TypeIndex());
    }
    // The index has moved on by the time it is read: 0 becomes 1, then 2, then wraps to 0 after
    // the third text.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(label->text, "All");
    EXPECT_EQ(raised, 3);
    // A fourth press moves the index to 1, so finding 0 afterwards shows that enabling resets it.
    button->Press();
    o->SetActive(false);
    o->SetActive(true);
    EXPECT_EQ(cycle->TypeIndex(), 0);
    EXPECT_EQ(label->text, "All");
    // Four presses and the re-enabling make five, so a restart raises the event too. The first
    // enabling came before the subscription and is not counted.
    EXPECT_EQ(raised, 5);
}

}  // namespace
}  // namespace gx::test
