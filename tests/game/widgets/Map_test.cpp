/*
 * Drives the map widget and its target handler over a small scene built by hand: nested rects
 * under a canvas, a navigation object, and cars marked as player or guest. SetUp wires the rects
 * into the map's fields and hands the navigator the map's world-to-picture conversion, so that
 * both use the same coordinates. The tests then move cars, switch between navigator and full map,
 * zoom, drag or set a destination, and read the rects back. Frames are stepped before the checks
 * so that the map can take in the picture and the cars.
 */
#include "game/widgets/Map.h"

#include "game/driving/GX_GameplayManager.h"
#include "game/widgets/MapTargetHandler.h"
#include "platform/nav/NavigatorGuest.h"
#include "platform/nav/NavigatorPlayer.h"
#include "platform/nav/RoadRouteNavigator.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteAtlas.h"
#include "support/EngineFixture.h"

namespace gx::test {
namespace {

// Returns the rect and not the object, because the map's fields and the parent arguments in SetUp
// are taken from rects; the object stays reachable through gameObject().
RectTransform* Rect(Engine& engine, const char* name, Transform* parent) {
    return engine.CreateObject(name, parent)->AddComponent<RectTransform>();
}

// A map of a 1024 x 1024 picture covering world x and z from -500 to 500, with two guest icons, on
// a navigation object like the driving scenes'.
class MapTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Registered under the name that levelMapSettings uses below, which ties the map to this
        // picture. The buffer holds four bytes per pixel. The tests depend on the picture's size,
        // not on its content.
        platform->sprites().SetTexture("maps/Test", 1024, 1024,
                                       std::vector<std::uint8_t>(1024 * 1024 * 4, 200));
        engine->CreateObject("GameplayManager")->AddComponent<GX_GameplayManager>();
        GameObject* canvas = engine->CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        RectTransform* window = Rect(*engine, "Window", &canvas->transform());
        RectTransform* mask = Rect(*engine, "Mask", &window->transform());
        RectTransform* container = Rect(*engine, "Container", &mask->transform());
        RectTransform* layer = Rect(*engine, "Layer", &container->transform());
        auto* image = layer->gameObject().AddComponent<Image>();

        GameObject* navigation = engine->CreateObject("Navigation");
        navigator = navigation->AddComponent<RoadRouteNavigator>();
        handler = navigation->AddComponent<MapTargetHandler>();
        map = navigation->AddComponent<Map>();
        // The lower corner comes first, then the extent: -500 + 1000 reaches 500 on both axes. One
        // world unit is therefore 1024 / 1000 = 1.024 picture pixels, the factor behind the
        // expected icon positions.
        map->levelMapSettings = {{-500, -500}, {1000, 1000}, "maps/Test"};
        map->selfObject = &window->gameObject();
        map->maskTransform = mask;
        map->mapContainerTransform = container;
        map->mapTransform = layer;
        map->mapImage = image;
        map->playerIconOnMap = Rect(*engine, "Player", &layer->transform());
        map->targetIconOnMap = Rect(*engine, "Target", &layer->transform());
        for (const char* name : {"Guest 0", "Guest 1"})
            map->otherPlayerIconsOnMap.emplace_back(Rect(*engine, name, &layer->transform()));
        // The lambda captures the fixture and reads map when it is called, so it may be used only
        // while the fixture and its map exist.
        navigator->worldToMap = [this](Vector3 p) { return map->WorldToMinimapPosition(p); };
    }

    GameObject* Car(const char* name, Vector3 at) {
        GameObject* car = engine->CreateObject(name);
        car->transform().SetPosition(at);
        return car;
    }

    // Borrowed pointers to the components on the Navigation object; SetUp fills them anew for each
    // test.
    RoadRouteNavigator* navigator = nullptr;
    MapTargetHandler* handler = nullptr;
    Map* map = nullptr;
};

TEST_F(MapTest, WorldPositionsLandOnTheMapPictureAndTheCarIconFollowsTheCar) {
    GameObject* car = Car("Car", {0, 7, 0});
    car->AddComponent<NavigatorPlayer>();
    Frames(2);
    EXPECT_EQ(map->mapImageSize, (Vector2{1024, 1024}));
    // Expected pixels are (world + 500) x 1.024, taken from x and z with the height ignored. For z
    // = 250 that is 750 x 1.024 = 768.
    struct Case {
        Vector3 world;
        Vector2 map;
    } cases[] = {{{0, 7, 0}, {512, 512}}, {{-500, 0, -500}, {0, 0}}, {{500, 0, 250}, {1024, 768}}};
    for (const Case& c : cases) {
        Vector2 at = map->WorldToMinimapPosition(c.world);
        EXPECT_NEAR(at.x, c.map.x, 1e-3f);
        EXPECT_NEAR(at.y, c.map.y, 1e-3f);
    }
    // One frame is enough for the icon to follow: x gives 750 x 1.024 = 768 and z gives 250 x
    // 1.024 = 256.
    car->transform().SetPosition({250, 0, -250});
    Frame();
    EXPECT_NEAR(map->playerIconOnMap->anchoredPosition.x, 768, 1e-3f);
    EXPECT_NEAR(map->playerIconOnMap->anchoredPosition.y, 256, 1e-3f);
}

TEST_F(MapTest, NavigatorModeKeepsTheCarInTheMiddleAndTurnsTheMapWithIt) {
    GameObject* car = Car("Car", {250, 0, -250});
    car->transform().SetRotation(Quaternion::Euler(0, 90, 0));  // facing +x: right on the map
    car->AddComponent<NavigatorPlayer>();
    Frames(3);
    ASSERT_TRUE(map->workAsNavigator);
    // The pivot is the car's place as a fraction of the picture: (250 + 500) / 1000 = 0.75 and
    // (-250 + 500) / 1000 = 0.25. With the pivot there, the map turns around the car instead of
    // around its own centre.
    EXPECT_NEAR(map->mapTransform->pivot.x, 0.75f, 1e-4f);
    EXPECT_NEAR(map->mapTransform->pivot.y, 0.25f, 1e-4f);
    // The map turns a quarter anticlockwise so the car points up the window.
    Vector3 right = map->mapTransform->transform().localRotation() * Vector3::Right();
    EXPECT_NEAR(right.y, 1, 1e-3f);
    EXPECT_TRUE(map->selfObject->activeSelf());
}

TEST_F(MapTest, ZoomInMapModeStaysWithinOneToThreeAndDragStaysOnTheMap) {
    Frames(3);
    map->OpenMap();
    ASSERT_FALSE(map->workAsNavigator);
    // The scrolls of 1000 and -1000 push against both limits. The closing scroll of 3 leaves a
    // zoom above 1, so the drag and mode checks below work with a value that differs from the
    // minimum.
    for (float scroll : {1000.f, -1000.f, 3.f}) {
        map->Zoom(scroll, 1.f / 60);
        EXPECT_GE(map->zoomValue, Map::kMinZoom);
        EXPECT_LE(map->zoomValue, Map::kMaxZoom);
    }
    EXPECT_GT(map->zoomValue, 1);
    EXPECT_EQ(map->lastPlayerZoom, map->zoomValue);
    // A drag far past the edge shows the clamp: the container stops at half the picture times the
    // zoom, 512 x zoomValue, on both axes.
    map->OnDrag({1e6f, -1e6f});
    Vector2 at = map->mapContainerTransform->anchoredPosition;
    EXPECT_NEAR(at.x, 512 * map->zoomValue, 1e-2f);
    EXPECT_NEAR(at.y, -512 * map->zoomValue, 1e-2f);
    // Back in the navigator the zoom is the navigator's, and the map zoom comes back with the map.
    float chosen = map->zoomValue;
    map->OpenNavigator();
    EXPECT_EQ(map->zoomValue, map->storage.navigatorZoom);
    // Drags have no effect in navigator mode. The container ends at (0, 0) although the full map
    // had just been dragged to its limit.
    map->OnDrag({10, 10});
    EXPECT_EQ(map->mapContainerTransform->anchoredPosition, (Vector2{0, 0}));
    map->OpenMap();
    EXPECT_EQ(map->zoomValue, chosen);
}

TEST_F(MapTest, KeysSwitchBetweenTheNavigatorAndTheFullMap) {
    Frames(3);
    Input& input = platform->input();
    // Press and release get a frame each. BeginFrame after each one starts a new input frame, so
    // that a key going down counts as one press and not as several.
    auto tap = [&](Key key) {
        input.SetKey(key, true);
        Frame();
        input.BeginFrame();
        input.SetKey(key, false);
        Frame();
        input.BeginFrame();
    };
    tap(map->storage.showMapKey);
    EXPECT_FALSE(map->workAsNavigator);
    tap(map->storage.showNavigatorKey);
    EXPECT_TRUE(map->workAsNavigator);
    tap(map->storage.showMapKey);
    // The map key toggles: a second tap while the full map is open returns to the navigator and
    // leaves the window showing.
    tap(map->storage.showMapKey);
    EXPECT_TRUE(map->workAsNavigator);
    EXPECT_TRUE(map->selfObject->activeSelf());
}

TEST_F(MapTest, TargetIconShowsOnlyWhileThereIsADestination) {
    Frames(3);
    EXPECT_FALSE(map->targetIconOnMap->gameObject().activeSelf());
    // A null destination is accepted and leaves things as they were: no route and no icon.
    handler->SetNewDestination(nullptr);
    EXPECT_FALSE(map->targetIconOnMap->gameObject().activeSelf());
    EXPECT_FALSE(navigator->isNavigating());
    EXPECT_FALSE(handler->hasDestination());

    GameObject* target = Car("Target", {-250, 0, 250});
    handler->SetNewDestination(&target->transform());
    Frame();
    EXPECT_TRUE(map->targetIconOnMap->gameObject().activeSelf());
    EXPECT_TRUE(navigator->isNavigating());
    // No frame runs before the checks, so the icon and the navigator must both be switched off
    // within this call.
    handler->DisableNavigation();
    EXPECT_FALSE(map->targetIconOnMap->gameObject().activeSelf());
    EXPECT_FALSE(navigator->isNavigating());
}

TEST_F(MapTest, OtherPlayersGetGuestIconsAndAVanishedCarIsReported) {
    // The car with NavigatorPlayer is the local one and takes no guest icon, so Guest A gets the
    // first icon and the second stays hidden.
    Car("Local", {0, 0, 0})->AddComponent<NavigatorPlayer>();
    GameObject* a = Car("Guest A", {100, 0, 0});
    a->AddComponent<NavigatorGuest>();
    Frames(3);
    EXPECT_TRUE(map->otherPlayerIconsOnMap[0]->gameObject().activeSelf());
    EXPECT_FALSE(map->otherPlayerIconsOnMap[1]->gameObject().activeSelf());
    // (100 + 500) x 1.024 = 614.4.
    EXPECT_NEAR(map->otherPlayerIconsOnMap[0]->anchoredPosition.x, 614.4f, 1e-2f);

    // More guests than icons: every icon is used, none is made up.
    for (const char* name : {"Guest B", "Guest C"}) Car(name, {0, 0, 100})->AddComponent<NavigatorGuest>();
    // The guest list is refreshed after the player count changes, so the event is raised once cars
    // have been added or destroyed, and some frames follow for it to take effect. The list holds
    // all three guests even though there are two icons.
    GX_GameplayManager::OnConnectedPlayerCountChanged.Raise();
    Frames(4);
    EXPECT_EQ(map->guests().size(), 3u);
    EXPECT_TRUE(map->otherPlayerIconsOnMap[1]->gameObject().activeSelf());

    int forceQuits = 0;
    GX_GameplayManager::Instance()->OnPlayerForceQuit.Subscribe([&] { ++forceQuits; });
    engine->Destroy(a);
    Frames(2);
    // One report is the minimum and more are accepted, since two frames pass with the car gone.
    EXPECT_GE(forceQuits, 1);
    GX_GameplayManager::OnConnectedPlayerCountChanged.Raise();
    Frames(4);
    EXPECT_EQ(map->guests().size(), 2u);
}

}  // namespace
}  // namespace gx::test
