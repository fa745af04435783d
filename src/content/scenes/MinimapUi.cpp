#include "content/scenes/MinimapUi.h"

#include "content/ui/IconSprites.h"
#include "content/ui/UiKit.h"
#include "game/driving/GX_UICanvasManager.h"
#include "game/driving/net/WireContract.h"
#include "game/widgets/LevelMapSettings.h"
#include "game/widgets/Map.h"
#include "game/widgets/MapTargetHandler.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/nav/RoadRouteNavigator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace gx::content {
namespace {

using namespace theme;

const Color kWindowShade{0.05f, 0.07f, 0.12f, 0.92f};
const Color kFrame{0.85f, 0.9f, 1, 0.9f};
const Color kPlayer{1, 0.84f, 0.1f, 1};
const Color kGuest{1, 0.35f, 0.3f, 1};
const Color kTarget{0.9f, 0.1f, 0.15f, 1};

// With anchors in opposite corners and a size delta of 0 the object is exactly as large as its
// parent and follows its size. Plain objects from CreateObject get their RectTransform here.
RectTransform* Stretch(GameObject* o) {
    auto* rect = o->GetComponent<RectTransform>();
    if (!rect) rect = o->AddComponent<RectTransform>();
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->sizeDelta = {0, 0};
    return rect;
}

// An icon on the map layer, placed by its pivot at a map point.
RectTransform* MapIcon(Engine& engine, const std::string& name, Transform* layer, float size, Color color,
                       Vector2 pivot = {0.5f, 0.5f}) {
    GameObject* o = engine.CreateObject(name, layer);
    auto* rect = o->AddComponent<RectTransform>();
    // Both anchors sit in the layer's lower left corner, so an icon's anchored position is a map
    // point measured from there. The pivot decides which part of the icon lies on that point.
    rect->anchorMin = rect->anchorMax = {0, 0};
    rect->pivot = pivot;
    rect->sizeDelta = {size, size};
    auto* image = o->AddComponent<Image>();
    image->color = color;
    image->raycastTarget = false;
    return rect;
}

Button* IconButton(Engine& engine, const std::string& name, Transform* parent, Place place,
                   const char* sprite) {
    GameObject* o = MakePanel(engine, name, parent, place, kShade);
    auto* button = o->AddComponent<Button>();
    button->targetGraphic = o->GetComponent<Image>();
    GameObject* icon =
        MakePanel(engine, "Icon", &o->transform(), {{0.5f, 0.5f}, {}, place.size * 0.7f}, Color::White());
    icon->GetComponent<Image>()->sprite = sprite;
    icon->GetComponent<Image>()->raycastTarget = false;
    return button;
}

// A thin border round the navigator window, shown in navigator mode only.
GameObject* Frame(Engine& engine, Transform* window) {
    GameObject* frame = engine.CreateObject("NavigatorFrame", window);
    Stretch(frame);
    const float t = 4;
    MakePanel(engine, "Top", &frame->transform(), {{0.5f, 1}, {}, {0, t}}, kFrame);
    MakePanel(engine, "Bottom", &frame->transform(), {{0.5f, 0}, {}, {0, t}}, kFrame);
    MakePanel(engine, "Left", &frame->transform(), {{0, 0.5f}, {}, {t, 0}}, kFrame);
    MakePanel(engine, "Right", &frame->transform(), {{1, 0.5f}, {}, {t, 0}}, kFrame);
    // The bars were made with a length of 0 around a single anchor. Spreading the anchors over the
    // whole edge gives them the parent's width, while the thickness stays 4. They are looked up by
    // name, so the names must match those used above.
    for (const char* side : {"Top", "Bottom"}) {
        auto* r = frame->transform().Find(side)->gameObject().GetComponent<RectTransform>();
        r->anchorMin.x = 0;
        r->anchorMax.x = 1;
    }
    for (const char* side : {"Left", "Right"}) {
        auto* r = frame->transform().Find(side)->gameObject().GetComponent<RectTransform>();
        r->anchorMin.y = 0;
        r->anchorMax.y = 1;
    }
    // Pointer input on the border then reaches the map beneath it.
    for (Transform* child : frame->transform().children())
        child->gameObject().GetComponent<Image>()->raycastTarget = false;
    return frame;
}

// Returns a copy of the settings asset, or default settings if it cannot be loaded, so the minimap
// is built in either case.
Map::Storage LoadStorage() {
    if (auto loaded = Resources::Load<Map::Storage>(kMapSettingsAsset)) return *loaded;
    return Map::Storage{};  // the loader logged why
}

}  // namespace

void BuildMinimapUi(Engine& engine, const LevelMapSettings& settings) {
    MapTargetHandler* handler = MapTargetHandler::Find(engine);
    GX_UICanvasManager* hud = engine.FindObjectOfType<GX_UICanvasManager>(true);
    if (!handler || !hud) {
        Log::Warning("minimap: the scene has no ", handler ? "HUD" : "navigation object");
        return;
    }
    Transform* root = &hud->gameObject().transform();
    GameObject* window = engine.CreateObject("MinimapWindow", root);
    Stretch(window);
    Transform* w = &window->transform();

    // Above the horn, siren and lights buttons, like a dashboard's navigation screen.
    GameObject* placeholder = engine.CreateObject("NavigatorPlaceholder", w);
    auto* place = placeholder->AddComponent<RectTransform>();
    place->anchorMin = place->anchorMax = place->pivot = {1, 0};
    place->anchoredPosition = {-30, 330};
    place->sizeDelta = {500, 340};

    GameObject* maskObject = MakePanel(engine, "MapMask", w, {{1, 0}, {-30, 330}, {500, 340}}, kWindowShade);
    maskObject->AddComponent<RectMask>();
    auto* map = handler->gameObject().AddComponent<Map>();
    maskObject->AddComponent<MapDragArea>()->map = map;
    Transform* m = &maskObject->transform();

    GameObject* container = engine.CreateObject("MapContainer", m);
    auto* containerRect = container->AddComponent<RectTransform>();
    GameObject* layer = engine.CreateObject("MapLayer", &container->transform());
    auto* layerRect = layer->AddComponent<RectTransform>();
    auto* image = layer->AddComponent<Image>();
    image->raycastTarget = false;

    // The route is drawn under the icons.
    GameObject* route = engine.CreateObject("Route", &layer->transform());
    Stretch(route);
    Transform* l = &layer->transform();
    const int guests = wire::kMaxPlayersHigh - 1;
    for (int i = 0; i < guests; ++i) {
        RectTransform* icon = MapIcon(engine, "GuestIcon " + std::to_string(i), l, 44, kGuest);
        icon->gameObject().SetActive(false);
        map->otherPlayerIconsOnMap.emplace_back(icon);
    }
    map->targetIconOnMap = MapIcon(engine, "TargetIcon", l, 56, kTarget, {0.5f, 0.05f});
    map->targetIconOnMap->gameObject().SetActive(false);
    map->playerIconOnMap = MapIcon(engine, "PlayerIcon", l, 52, kPlayer);

    GameObject* frame = Frame(engine, m);
    Button* expand = IconButton(engine, "ExpandButton", m, {{0, 1}, {40, -40}, {64, 64}}, icons::kMapToggle);
    expand->onClick.Subscribe(map, &Map::OpenMap);
    Button* close = IconButton(engine, "CloseButton", m, {{1, 1}, {-60, -60}, {90, 90}}, icons::kClose);
    close->onClick.Subscribe(map, &Map::OpenNavigator);
    Text* hint = MakeLabel(engine, "Hint", &close->transform(), {{1, 0.5f}, {-110, 0}, {900, 60}},
                           "M OR N: BACK    WHEEL: ZOOM    DRAG: MOVE", kFontCaption);
    hint->alignment = TextAnchor::MiddleRight;

    map->levelMapSettings = settings;
    map->storage = LoadStorage();
    map->selfObject = window;
    map->maskTransform = maskObject->GetComponent<RectTransform>();
    map->mapContainerTransform = containerRect;
    map->mapTransform = layerRect;
    map->mapImage = image;
    map->navigatorPlaceholder = place;
    map->navigatorExpandButton = expand;
    map->mapCloseButton = close;
    map->customNavigatorFG = frame;
    hud->minimapWindow = window;

    if (auto* navigator = handler->gameObject().GetComponent<RoadRouteNavigator>()) {
        map->navigator = navigator;
        navigator->routeLayer = route->GetComponent<RectTransform>();
        navigator->routeWidth = 9;
        navigator->worldToMap = [ref = Ref<Map>(map)](Vector3 p) {
            Map* target = ref.get();
            return target ? target->WorldToMinimapPosition(p) : Vector2{p.x, p.z};
        };
    }
    handler->map = map;
}

}  // namespace gx::content
