/*
 * Checks how an element's rectangle follows from its anchors, pivot, position and size, first
 * against a bare parent size and then through a whole tree under a canvas. Rectangles are given as
 * the left and bottom edge plus width and height, with y pointing up. The tree tests add what
 * parents contribute: scale, rotation, local offsets and objects without a layout rectangle. The
 * last test covers the canvas itself, which maps its reference resolution to the size of the
 * screen.
 */
#include "platform/ui/RectTransform.h"

#include "platform/ui/Canvas.h"
#include "support/EngineFixture.h"

namespace gx::test {
namespace {

class RectTransformTest : public EngineFixture {
protected:
    RectTransform* Make(const char* name, Transform* parent = nullptr) {
        return engine->CreateObject(name, parent)->AddComponent<RectTransform>();
    }
};

// Compares field by field with a small tolerance, since scale and rotation bring in rounding.
void ExpectRect(Rect actual, Rect expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

TEST_F(RectTransformTest, ComputeRectPlacesByAnchorsPivotAndSize) {
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, position, size;
        Rect expected;  // in a 1000 x 500 parent
    };
    // For the top right corner, the anchor is at (1000, 500) and the offset puts the pivot at
    // (880, 420); taking off the size gives 130 and 335. When stretched, sizeDelta is added to the
    // span between the anchors: 1000 - 20 = 980 wide, centred on 505, so the left edge is at 15.
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, {450, 200, 100, 100}},
        {"bottom left corner", {0, 0}, {0, 0}, {0, 0}, {120, 80}, {750, 85}, {120, 80, 750, 85}},
        {"top right corner", {1, 1}, {1, 1}, {1, 1}, {-120, -80}, {750, 85}, {130, 335, 750, 85}},
        {"middle right edge", {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-150, 150}, {650, 150}, {200, 325, 650, 150}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {5, 0}, {-20, -10}, {15, 5, 980, 490}},
        {"top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, -100}, {0, 60}, {0, 340, 1000, 60}},
        {"pivot at its top left",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 1},
         {0, 0},
         {200, 100},
         {500, 150, 200, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform* rt = Make(c.name);
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        rt->anchoredPosition = c.position;
        rt->sizeDelta = c.size;
        ExpectRect(rt->ComputeRect({1000, 500}), c.expected);
    }
}

TEST_F(RectTransformTest, CanvasRectAppliesParentsAndTheirTransforms) {
    GameObject* canvas = engine->CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    RectTransform* panel = Make("Panel", &canvas->transform());
    panel->sizeDelta = {800, 600};
    panel->transform().SetLocalScale({0.5f, 0.5f, 1});
    RectTransform* corner = Make("Corner", &panel->transform());
    corner->SetAnchorPoint({0, 1});
    corner->anchoredPosition = {10, -10};
    corner->sizeDelta = {100, 50};

    // The canvas is 1920 x 1080 and the panel sits at its centre. Scaled by half it is 400 x 300,
    // so its left edge is 960 - 200 = 760 and its bottom 540 - 150 = 390.
    ExpectRect(panel->GetCanvasRect(), {760, 390, 400, 300});
    // The panel's top left is (760, 690). The corner's offset is halved to (5, -5) and its height
    // to 25, so its bottom is 690 - 5 - 25 = 660.
    ExpectRect(corner->GetCanvasRect(), {765, 660, 50, 25});
    EXPECT_EQ(corner->Size(), (Vector2{100, 50}));  // its own size is unscaled

    panel->transform().SetLocalScale({1, 1, 1});
    panel->transform().SetLocalEulerAngles({0, 0, 90});
    // A quarter turn about the central pivot swaps width and height, and the result is the upright
    // box around the turned panel.
    ExpectRect(panel->GetCanvasRect(), {660, 140, 600, 800});

    // A shake moves the local position: the element follows.
    panel->transform().SetLocalEulerAngles({0, 0, 0});
    panel->transform().SetLocalPosition({7, -3, 0});
    // Unscaled, the panel starts at (560, 240); the local position adds 7 and -3.
    ExpectRect(panel->GetCanvasRect(), {567, 237, 800, 600});
}

TEST_F(RectTransformTest, PlainObjectsInsideTheTreeFillTheirParent) {
    GameObject* canvas = engine->CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    // This object gets no RectTransform, yet the strip below it must still measure itself against
    // the full canvas width.
    GameObject* group = engine->CreateObject("Group", &canvas->transform());
    RectTransform* strip = Make("Strip", &group->transform());
    strip->anchorMin = {0, 0};
    strip->anchorMax = {1, 0};
    strip->pivot = {0, 0};
    strip->sizeDelta = {0, 40};
    ExpectRect(strip->GetCanvasRect(), {0, 0, 1920, 40});
}

TEST_F(RectTransformTest, CanvasScalesTheReferenceResolutionToTheScreen) {
    Canvas* canvas = engine->CreateObject("Canvas")->AddComponent<Canvas>();
    canvas->screenSize = {1280, 720};
    // Both 1280 / 1920 and 720 / 1080 are 2/3, so the canvas keeps its reference width.
    EXPECT_NEAR(canvas->ScaleFactor(), 2.f / 3.f, 1e-5f);
    EXPECT_NEAR(canvas->size().x, 1920, 1e-2f);

    canvas->screenSize = {2560, 1080};  // wider: halfway between matching width and height
    // Width asks for 4/3 and height for 1. The midpoint is taken on a ratio scale, which gives
    // their geometric mean, about 1.155, and not the average 1.167.
    EXPECT_NEAR(canvas->ScaleFactor(), std::sqrt(4.f / 3.f), 1e-4f);
    // Screen y counts down from the top while canvas y counts up, so y = 1080 on screen maps to 0.
    Vector2 p = canvas->ScreenToCanvas({0, 1080});  // bottom-left pixel
    EXPECT_NEAR(p.x, 0, 1e-3f);
    EXPECT_NEAR(p.y, 0, 1e-3f);

    canvas->screenSize = {0, 0};  // a minimised window must not divide by zero
    EXPECT_EQ(canvas->ScaleFactor(), 1);
}

}  // namespace
}  // namespace gx::test
