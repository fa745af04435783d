#include "platform/nav/RoadRouteNavigator.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "support/EngineFixture.h"

namespace gx::test {
namespace {

// An L-shaped one-way road: 0..200 m east along z = 0, then 200 m north along x = 200.
class NavigatorTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        auto graph = std::make_shared<RoadGraph>();
        std::vector<Vector3> east, north;
        for (int i = 0; i <= 10; ++i) east.push_back({i * 20.f, 0, 0});
        for (int i = 1; i <= 10; ++i) north.push_back({200, 0, i * 20.f});
        int a = graph->AddLane(east);
        int b = graph->AddLane(north);
        graph->AddEdge(graph->lane(a).back(), graph->lane(b).front());
        graph->AddNode({-500, 0, -500});  // an unreachable spot
        engine->CreateObject("Roads")->AddComponent<RoadNetwork>(graph);

        car = engine->CreateObject("Car");
        nav = engine->CreateObject("Map")->AddComponent<RoadRouteNavigator>();
        nav->source = car;
        nav->worldToMap = [](Vector3 p) { return Vector2{p.x / 2, p.z / 2}; };
        nav->OnRouteChanged.Subscribe([this] { ++changes; });
    }
    GameObject* car = nullptr;
    RoadRouteNavigator* nav = nullptr;
    int changes = 0;
};

TEST_F(NavigatorTest, RoutesFromTheCarToTheTargetAndOffersItOnTheMap) {
    nav->SetTargetPoint({203, 0, 118});
    ASSERT_TRUE(nav->hasRoute());
    EXPECT_EQ(nav->RoutePoints().front(), (Vector3{0, 0, 0}));
    EXPECT_EQ(nav->RoutePoints().back(), (Vector3{200, 0, 120}));
    EXPECT_EQ(nav->TargetMapPoint(), (Vector2{101.5f, 59}));
    // Straight runs merge: start, the corner, the end.
    EXPECT_EQ(nav->RouteMapPoints(), (std::vector<Vector2>{{0, 0}, {100, 0}, {100, 60}}));
    EXPECT_EQ(changes, 1);

    // Following the target along the same stretch of road keeps the route.
    nav->SetTargetPoint({201, 0, 121});
    EXPECT_EQ(changes, 1);
}

TEST_F(NavigatorTest, DropsPassedWaypointsAndSearchesAgainWhenTheCarLeavesTheRoute) {
    nav->SetTargetPoint({200, 0, 200});
    car->transform().SetPosition({91, 0, 1});
    Frame();
    EXPECT_EQ(nav->RoutePoints().front(), (Vector3{80, 0, 0}));

    // Driven off the road, behind the start: the new route begins at the nearest waypoint.
    car->transform().SetPosition({0, 0, -40});
    engine->RunSeconds(1);
    EXPECT_EQ(nav->RoutePoints().front(), (Vector3{0, 0, 0}));
    EXPECT_EQ(nav->RoutePoints().back(), (Vector3{200, 0, 200}));
}

TEST_F(NavigatorTest, UnreachableTargetsAndStoppingLeaveNoRoute) {
    nav->SetTargetPoint({-490, 0, -490});
    EXPECT_TRUE(nav->isNavigating());
    EXPECT_FALSE(nav->hasRoute());
    EXPECT_TRUE(nav->RouteMapPoints().empty());

    nav->SetTargetPoint({200, 0, 200});
    ASSERT_TRUE(nav->hasRoute());
    nav->StopNavigation();
    EXPECT_FALSE(nav->isNavigating());
    EXPECT_FALSE(nav->hasRoute());
    EXPECT_TRUE(nav->RouteMapPoints().empty());
    Frames(3);
    EXPECT_FALSE(nav->hasRoute()) << "a stopped navigator searches nothing";
}

TEST_F(NavigatorTest, DrawsTheRouteOnTheMapLayerAndHidesItWhenStopped) {
    GameObject* canvas = engine->CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* layer = engine->CreateObject("Map Layer", &canvas->transform());
    nav->routeLayer = layer->AddComponent<RectTransform>();
    nav->SetTargetPoint({200, 0, 200});
    ASSERT_EQ(layer->transform().childCount(), 2);  // east, then north
    auto* north = layer->transform().GetChild(1).gameObject().GetComponent<RectTransform>();
    EXPECT_EQ(north->anchoredPosition, (Vector2{100, 50}));
    EXPECT_FLOAT_EQ(north->sizeDelta.x, 100 + nav->routeWidth);
    EXPECT_NEAR(layer->transform().GetChild(1).localRotation().EulerAngles().z, 90, 0.01f);

    nav->StopNavigation();
    for (Transform* segment : layer->transform().children()) EXPECT_FALSE(segment->gameObject().activeSelf());
}

TEST_F(NavigatorTest, ProjectsAgainWhenTheMapMoves) {
    nav->SetTargetPoint({200, 0, 200});
    int before = changes;
    nav->worldToMap = [](Vector3 p) { return Vector2{p.x + 10, p.z}; };
    nav->OnPointsPositionChanged();
    EXPECT_EQ(changes, before + 1);
    EXPECT_EQ(nav->RouteMapPoints().front(), (Vector2{10, 0}));
    EXPECT_EQ(nav->TargetMapPoint(), (Vector2{210, 200}));
}

}  // namespace
}  // namespace gx::test

namespace gx::test {
namespace {

// A straight two-way road as the city lays them out: an eastbound lane 2.5 m south of the centre line
// and a westbound one 2.5 m north of it, each a chain of waypoints at the same spacing, so a point on
// the centre line lies as near to one as to the other.
class TwoWayRoadTest : public EngineFixture {};

TEST_F(TwoWayRoadTest, TheRouteStartsOnTheLaneTheCarHeadsAlongAndKeepsToIt) {
    auto graph = std::make_shared<RoadGraph>();
    std::vector<Vector3> east, west;
    for (int i = 0; i <= 10; ++i) {
        east.push_back({i * 20.f, 0, -2.5f});
        west.push_back({200 - i * 20.f, 0, 2.5f});
    }
    graph->AddLane(east);
    graph->AddLane(west);
    engine->CreateObject("Roads")->AddComponent<RoadNetwork>(graph);
    GameObject* car = engine->CreateObject("Car");
    auto* nav = engine->CreateObject("Map")->AddComponent<RoadRouteNavigator>();
    nav->source = car;

    struct Case {
        float yaw;      // the car's heading, degrees (90: east)
        float targetX;  // on the centre line
        float laneZ;    // the lane the whole route keeps to
    };
    for (Case c : {Case{90, 180, -2.5f}, Case{-90, 20, 2.5f}}) {
        car->transform().SetPositionAndRotation({100, 0, 0}, Quaternion::Euler(0, c.yaw, 0));
        nav->StopNavigation();
        nav->SetTargetPoint({c.targetX, 0, 0});
        ASSERT_TRUE(nav->hasRoute()) << "heading " << c.yaw;
        for (Vector3 p : nav->RoutePoints())
            EXPECT_EQ(p.z, c.laneZ) << "heading " << c.yaw << " at x " << p.x;
        EXPECT_EQ(nav->RoutePoints().back().x, c.targetX);
    }
}

}  // namespace
}  // namespace gx::test
