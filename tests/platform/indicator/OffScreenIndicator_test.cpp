/*
 * Checks where a marker for a world target goes on the screen: over the target when it is in view,
 * otherwise on an edge inset by a margin, with an angle pointing towards it. The placement is
 * first tested as a pure function, without an engine. The last test runs the component that feeds
 * it the main camera and writes the result to a UI marker.
 */
#include "platform/indicator/OffScreenIndicator.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "support/EngineFixture.h"

namespace gx::test {
namespace {

constexpr Vector2 kScreen{1920, 1080};
constexpr float kMargin = 50;

struct Case {
    const char* name;
    Vector3 target;
    Vector2 position;
    // Degrees counterclockwise from screen right: 90 is up, 180 left and -90 down.
    float angle;
    bool onScreen;
    bool behind;
};

// A camera at the origin looking along +z with a 60 degree vertical field of view.
TEST(IndicatorPlacement, PlacesTheMarkerOverTheTargetOrOnTheScreenEdge) {
    // Screen positions grow upwards from the bottom left, so "above" ends at 1080 - 50 = 1030. For
    // the upper left, the ray from the centre (960, 540) rises 490 to reach that edge and moves
    // 490 left, to x = 470. A target straight behind has no sideways direction and goes to the
    // bottom edge.
    const Case cases[] = {
        {"ahead", {0, 0, 10}, {960, 540}, 0, true, false},
        {"off to the right", {100, 0, 10}, {1870, 540}, 0, false, false},
        {"above", {0, 100, 10}, {960, 1030}, 90, false, false},
        {"off to the upper left", {-100, 100, 10}, {470, 1030}, 135, false, false},
        {"behind", {0, 0, -10}, {960, 50}, -90, false, true},
        {"behind to the left", {-10, 0, -10}, {50, 540}, 180, false, true},
    };
    IndicatorPlacement::View view{{0, 0, 0}, Quaternion::Identity(), 60};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto p = IndicatorPlacement::Compute(view, c.target, kScreen, kMargin);
        EXPECT_EQ(p.onScreen, c.onScreen);
        EXPECT_EQ(p.behind, c.behind);
        EXPECT_NEAR(p.position.x, c.position.x, 0.01f);
        EXPECT_NEAR(p.position.y, c.position.y, 0.01f);
        EXPECT_NEAR(p.angle, c.angle, 0.01f);
    }
}

TEST(IndicatorPlacement, FollowsTheCameraAndSurvivesAnEmptyScreen) {
    // Turned to face +x, a target on +x is straight ahead.
    IndicatorPlacement::View view{{5, 2, 0}, Quaternion::Euler(0, 90, 0), 60};
    auto p = IndicatorPlacement::Compute(view, {50, 2, 0}, kScreen, kMargin);
    EXPECT_TRUE(p.onScreen);
    EXPECT_NEAR(p.position.x, 960, 0.01f);
    EXPECT_NEAR(p.position.y, 540, 0.01f);

    // The same visible target on a screen of size zero counts as off screen, at position zero.
    auto none = IndicatorPlacement::Compute(view, {50, 2, 0}, {0, 0}, kMargin);
    EXPECT_FALSE(none.onScreen);
    EXPECT_EQ(none.position, (Vector2{0, 0}));
}

class OffScreenIndicatorTest : public EngineFixture {};

TEST_F(OffScreenIndicatorTest, MovesItsMarkerAndHidesItWhileDisabled) {
    GameObject* cam = engine->CreateObject("Main Camera");
    // The indicator is never handed a camera, so the scene needs one tagged as the main camera.
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();
    GameObject* canvas = engine->CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* markerObject = engine->CreateObject("Marker", &canvas->transform());
    auto* marker = markerObject->AddComponent<RectTransform>();

    GameObject* fleeing = engine->CreateObject("Fleeing Car");
    fleeing->transform().SetPosition({100, 0, 10});
    auto* indicator = fleeing->AddComponent<OffScreenIndicator>();
    indicator->marker = marker;
    indicator->margin = kMargin;
    Frame();
    EXPECT_FALSE(indicator->placement().onScreen);
    EXPECT_NEAR(marker->anchoredPosition.x, 1870, 0.01f);
    EXPECT_NEAR(marker->anchoredPosition.y, 540, 0.01f);
    EXPECT_TRUE(markerObject->activeSelf());

    indicator->SetEnabled(false);
    EXPECT_FALSE(markerObject->activeSelf());
    fleeing->transform().SetPosition({0, 0, 10});
    indicator->SetEnabled(true);
    // No frame runs between enabling and these checks: enabling places the marker at once, so it
    // does not reappear at its old spot on the edge.
    EXPECT_TRUE(markerObject->activeSelf());
    EXPECT_NEAR(marker->anchoredPosition.x, 960, 0.01f);
}

}  // namespace
}  // namespace gx::test
