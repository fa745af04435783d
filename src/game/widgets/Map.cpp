/*
 * Turns world positions into pixels of the level's map image and keeps the map's layers and icons
 * in step with the cars. The mask window sets the visible area, the container carries zoom and
 * drag, and the map layer turns about the local car in navigator mode. OnFirstFrame sizes the
 * image, marks the cars and opens the navigator; from then on OnFrame reads the keys first and
 * places the icons after. A change in the player count reruns SetPlayers after a short delay,
 * which leads through GetPlayers to SetPlayerIcons. guests_, the otherCars lists and
 * otherPlayerIconsOnMap are matched by index.
 */
#include "game/widgets/Map.h"

#include <algorithm>
#include <cmath>

#include "game/driving/GX_GameplayManager.h"
#include "game/driving/GX_PlayerManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/JsonFields.h"
#include "platform/engine/Log.h"
#include "platform/engine/Platform.h"
#include "platform/engine/Resources.h"
#include "platform/nav/NavigatorGuest.h"
#include "platform/nav/NavigatorPlayer.h"
#include "platform/nav/RoadRouteNavigator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteAtlas.h"

namespace gx {
namespace {

// Degrees of a car's heading: 0 along world +z (up on the map), growing towards +x (clockwise).
float Heading(const Transform& t) {
    // x goes first in atan2 so that the angle is measured from +z: a forward of (1, 0, 0) gives 90
    // and (0, 0, -1) gives 180.
    Vector3 f = t.forward();
    return std::atan2(f.x, f.z) * kRad2Deg;
}

void SetRotation(RectTransform& rect, float degrees) {
    rect.transform().SetLocalRotation(Quaternion::AngleAxis(degrees, Vector3::Forward()));
}

// Reads back the angle given to SetRotation from where the rotated right axis points. The result
// lies between -180 and 180, so 270 comes back as -90.
float Rotation(const RectTransform& rect) {
    Vector3 right = rect.transform().localRotation() * Vector3::Right();
    return std::atan2(right.y, right.x) * kRad2Deg;
}

bool ReadKey(const nlohmann::json& j, const char* field, Key& key, std::string& error) {
    std::string name;
    if (!json::Field(j, field, name, error)) return false;
    // An empty name leaves the caller's key as it was, so the default in Storage stays in force.
    if (name.empty()) return true;
    if (Input::KeyFromName(name, key)) return true;
    error = std::string("field \"") + field + "\" names no key: " + name;
    return false;
}

}  // namespace

std::optional<Map::Storage> Map::Storage::FromJson(const nlohmann::json& j, std::string& error) {
    Storage s;
    // The chain stops at the first field that fails, so error tells of that field and the later
    // ones are not read.
    bool ok = json::Field(j, "playerIcon", s.playerIcon, error) &&
              json::Field(j, "targetIcon", s.targetIcon, error) &&
              json::Field(j, "guestIcon", s.guestIcon, error) &&
              json::Field(j, "playerIconAngleOffset", s.playerIconAngleOffset, error) &&
              json::Field(j, "navigatorZoom", s.navigatorZoom, error) &&
              json::Field(j, "mapZoomSpeed", s.mapZoomSpeed, error) &&
              json::Field(j, "allowDragMapByMouse", s.allowDragMapByMouse, error) &&
              json::Field(j, "iconTemplate", s.iconTemplate, error) &&
              ReadKey(j, "showMapKey", s.showMapKey, error) &&
              ReadKey(j, "showNavigatorKey", s.showNavigatorKey, error);
    if (!ok) return std::nullopt;
    // Written as a negation so that NaN is refused as well as zero and negative values. A zoom of
    // 0 would shrink the container to nothing.
    if (!(s.navigatorZoom > 0)) return error = "navigatorZoom must be above 0", std::nullopt;
    return s;
}

Map* Map::sceneInstance() { return instance_.get(); }

Transform* Map::playerTransform() const { return player_ ? &player_->transform() : nullptr; }

// Also false when selfObject itself is active but one of its parents is not.
bool Map::shown() const { return selfObject && selfObject->activeInHierarchy(); }

// ---------------------------------------------------------------- lifecycle

void Map::OnCreate() {
    ShowTarget(false);
    workAsNavigator = false;
    instance_ = this;
}

// The links are set after the component is added, so the rest of the set-up waits for them.
void Map::OnFirstFrame() {
    if (!navigator) navigator = GetComponent<RoadRouteNavigator>();
    ShowTarget(navigator && navigator->isNavigating());  // a mission may have set one already
    if (maskTransform)
        if (auto* mask = maskTransform->gameObject().GetComponent<RectMask>()) mask->SetEnabled(true);
    if (playerIconOnMap)
        if (auto* image = playerIconOnMap->gameObject().GetComponent<Image>())
            image->sprite = storage.playerIcon;
    if (targetIconOnMap)
        if (auto* image = targetIconOnMap->gameObject().GetComponent<Image>())
            image->sprite = storage.targetIcon;
    for (auto& icon : otherPlayerIconsOnMap)
        if (icon)
            if (auto* image = icon->gameObject().GetComponent<Image>()) image->sprite = storage.guestIcon;

    // The event is static and outlives this map, so OnDestroy has to take the subscription back.
    GX_GameplayManager::OnConnectedPlayerCountChanged.Subscribe(this, &Map::OnPlayerCountChanged);
    // The image size comes first because SetPlayers stores the guests' positions in image pixels.
    SetUpMapImage();
    SetPlayers();
    // The placeholder only lends its layout: ShowAsNavigator copies its anchors, pivot and size
    // even while it is inactive.
    if (navigatorPlaceholder) navigatorPlaceholder->gameObject().SetActive(false);
    ShowAsNavigator();
}

void Map::OnDestroy() {
    GX_GameplayManager::OnConnectedPlayerCountChanged.Unsubscribe(this, &Map::OnPlayerCountChanged);
    instance_.ClearIf(this);
}

void Map::SetUpMapImage() {
    if (!mapImage) return;
    mapImage->sprite = levelMapSettings.mapSprite;
    const SpriteAtlas::Texture* texture =
        engine().platform().sprites().FindTexture(levelMapSettings.mapSprite);
    // Without a texture mapImageSize keeps its old value. While that is zero,
    // WorldToMinimapPosition tries this set-up again on its next call.
    if (!texture) {
        Log::Warning("map: no image named \"", levelMapSettings.mapSprite, "\"");
        return;
    }
    // The image, the map layer and the container all take the texture's pixel size, so one unit of
    // anchoredPosition inside the layer is one image pixel.
    mapImageSize = {static_cast<float>(texture->width), static_cast<float>(texture->height)};
    if (auto* rect = mapImage->gameObject().GetComponent<RectTransform>()) rect->sizeDelta = mapImageSize;
    if (mapTransform) mapTransform->sizeDelta = mapImageSize;
    if (mapContainerTransform) mapContainerTransform->sizeDelta = mapImageSize;
}

// Gives pixels from the image's lower-left corner; the height world.y plays no part. With
// baseOffset (-500, -500), realMapScale (1000, 1000) and a 2048 by 2048 image, world x 0 and z 250
// give (1024, 1536). The result is not clamped, so a car outside the mapped area lands outside the
// image.
Vector2 Map::WorldToMinimapPosition(Vector3 world) {
    if (mapImageSize.x == 0 || mapImageSize.y == 0) SetUpMapImage();
    Vector2 scale = levelMapSettings.realMapScale;
    // A zero scale would divide by zero, so everything falls on the image's corner instead.
    if (scale.x == 0 || scale.y == 0) return {};
    return {(world.x - levelMapSettings.baseOffset.x) / scale.x * mapImageSize.x,
            (world.z - levelMapSettings.baseOffset.y) / scale.y * mapImageSize.y};
}

// ---------------------------------------------------------------- players

void Map::ScheduleRoles() {
    // Stopping the pending run first means that several count changes close together end in one
    // SetPlayers, timed from the last change.
    StopRoutine(roles_);
    roles_ = StartRoutine(RolesAfterDelay());
}

// Cars spawned in the same frame as the count change have their components by the time this runs.
Routine Map::RolesAfterDelay() {
    // Waits twice the length of the current frame, about 33 ms at 60 frames a second, in real time
    // so that it also passes while the game is paused.
    co_await WaitRealSeconds(2 * engine().time.unscaledDeltaTime);
    SetPlayers();
}

// Gives the local car a NavigatorPlayer and each other listed car a NavigatorGuest. The opposite
// marker is removed and an existing right one is kept, so it can be called again at any time.
void Map::SetPlayers() {
    if (GX_GameplayManager* manager = GX_GameplayManager::Instance()) {
        for (auto& ref : manager->allNetworkPlayersInOrder) {
            GX_PlayerManager* p = ref.get();
            if (!p) continue;
            GameObject& car = p->gameObject();
            bool local = p->IsMine();
            if (local) {
                if (auto* guest = car.GetComponent<NavigatorGuest>()) engine().Destroy(guest);
                if (!car.GetComponent<NavigatorPlayer>()) car.AddComponent<NavigatorPlayer>();
            } else {
                if (auto* marker = car.GetComponent<NavigatorPlayer>()) engine().Destroy(marker);
                if (!car.GetComponent<NavigatorGuest>()) car.AddComponent<NavigatorGuest>();
            }
        }
    }
    // Runs without a gameplay manager too, and then works from the markers already on the cars.
    GetPlayers();
}

// Rebuilds the lists from the markers in the scene. Markers being destroyed are skipped, since
// SetPlayers may have removed them just before and they can still be found. The two position lists
// grow together with guests_, which lets OnFrame use one index for all three.
void Map::GetPlayers() {
    guests_.clear();
    otherCarsUIPositions.clear();
    otherCarsUIRealPositions.clear();
    player_.reset();
    for (NavigatorPlayer* marker : engine().FindObjectsOfType<NavigatorPlayer>())
        if (!marker->destroying()) {
            player_ = &marker->gameObject();
            break;
        }
    for (NavigatorGuest* guest : engine().FindObjectsOfType<NavigatorGuest>()) {
        if (guest->destroying()) continue;
        guests_.emplace_back(&guest->gameObject());
        Vector2 at = WorldToMinimapPosition(guest->transform().position());
        otherCarsUIPositions.push_back(at);
        otherCarsUIRealPositions.push_back({at.x, at.y, 0});
    }
    SetPlayerIcons();
}

void Map::SetPlayerIcons() {
    // All icons are hidden first, so those of players who have left do not stay on the map.
    for (auto& icon : otherPlayerIconsOnMap)
        if (icon) icon->gameObject().SetActive(false);
    if (guests_.empty() || !guests_.front()) return;
    // Guests beyond the number of icons get none: with five guests and three icons, the first
    // three are shown.
    size_t n = std::min(guests_.size(), otherPlayerIconsOnMap.size());
    for (size_t i = 0; i < n; ++i) {
        RectTransform* icon = otherPlayerIconsOnMap[i].get();
        GameObject* car = guests_[i].get();
        if (!icon || !car) continue;
        icon->gameObject().SetActive(true);
        PlaceIcon(*icon, WorldToMinimapPosition(car->transform().position()), Heading(car->transform()));
    }
}

// The heading is subtracted because it grows clockwise while UI angles grow anticlockwise: heading
// 90 with offset 0 gives -90, a quarter turn to the right. The scale undoes the container's zoom,
// so zoom 2 gives 0.5, and the floor of 0.01 prevents a division by zero.
void Map::PlaceIcon(RectTransform& icon, Vector2 mapPosition, float heading) {
    icon.anchoredPosition = mapPosition;
    SetRotation(icon, storage.playerIconAngleOffset - heading);
    // Icons keep their size on screen whatever the zoom.
    float s = 1 / std::max(zoomValue, 0.01f);
    icon.transform().SetLocalScale({s, s, 1});
}

// ---------------------------------------------------------------- modes

void Map::ShowTarget(bool shown) {
    if (targetIconOnMap) targetIconOnMap->gameObject().SetActive(shown);
}

void Map::ShowAsNavigator() {
    if (selfObject) selfObject->SetActive(true);
    if (mapContainerTransform) mapContainerTransform->anchoredPosition = {};
    RectTransform* window = maskTransform.get();
    if (window) {
        if (auto* mask = window->gameObject().GetComponent<RectMask>()) mask->SetEnabled(true);
        if (RectTransform* place = navigatorPlaceholder.get()) {
            window->pivot = place->pivot;
            window->anchorMin = place->anchorMin;
            window->anchorMax = place->anchorMax;
            window->anchoredPosition = place->anchoredPosition;
            window->sizeDelta = place->sizeDelta;
        } else {
            // Without a placeholder the window sits 10 units inside the lower-right corner. Its
            // pivot is that corner and it is anchored at the centre, so a 1920 by 1080 canvas
            // gives (950, -530).
            Vector2 screen = window->CanvasSize();
            window->anchoredPosition = {screen.x / 2 - 10, -screen.y / 2 + 10};
            window->sizeDelta = {300, 200};
            window->pivot = {1, 0};
            window->anchorMin = window->anchorMax = {0.5f, 0.5f};
        }
    }
    workAsNavigator = true;
    // lastPlayerZoom is left alone here, so the full map opens again at the zoom the player last
    // chose.
    zoomValue = storage.navigatorZoom;
    ApplyZoom();
    if (customNavigatorBG) customNavigatorBG->SetActive(true);
    if (customNavigatorFG) customNavigatorFG->SetActive(true);
    if (mapCloseButton) mapCloseButton->gameObject().SetActive(false);
}

void Map::ShowAsMap() {
    if (selfObject) selfObject->SetActive(true);
    if (mapContainerTransform) mapContainerTransform->anchoredPosition = {};
    // Clears the pivot and rotation that OnFrame gave the layer in navigator mode. OnFrame does
    // not touch them in map mode, so the map would otherwise stay tilted and off centre.
    if (mapTransform) {
        mapTransform->anchoredPosition = {};
        mapTransform->pivot = {0.5f, 0.5f};
        SetRotation(*mapTransform, 0);
    }
    if (RectTransform* window = maskTransform.get()) {
        window->anchoredPosition = {};
        if (auto* mask = window->gameObject().GetComponent<RectMask>()) mask->SetEnabled(false);
        // Anchors at opposite corners with a zero sizeDelta stretch the window over its whole
        // parent.
        window->anchorMin = {0, 0};
        window->anchorMax = {1, 1};
        window->sizeDelta = {0, 0};
        window->pivot = {0.5f, 0.5f};
    }
    workAsNavigator = false;
    zoomValue = lastPlayerZoom;
    ApplyZoom();
    if (customNavigatorBG) customNavigatorBG->SetActive(false);
    if (customNavigatorFG) customNavigatorFG->SetActive(false);
    if (mapCloseButton) mapCloseButton->gameObject().SetActive(true);
}

void Map::OpenMap() {
    ShowAsMap();
    if (navigatorExpandButton) navigatorExpandButton->interactable = false;
}

void Map::OpenNavigator() {
    ShowAsNavigator();
    if (navigatorExpandButton) navigatorExpandButton->interactable = true;
}

void Map::Zoom(float scroll, float deltaTime) {
    if (workAsNavigator || scroll == 0) return;
    // The factor 60 makes mapZoomSpeed the step for one notch in a frame of 1/60 second: with
    // 0.05, zoom 1 becomes 1.05.
    float next = zoomValue + scroll * deltaTime * 60 * storage.mapZoomSpeed;
    zoomValue = std::isfinite(next) ? Clamp(next, kMinZoom, kMaxZoom) : zoomValue;
    lastPlayerZoom = zoomValue;
    ApplyZoom();
    // The drag limit depends on the zoom, so zooming out may have to pull the container back.
    ClampContainer();
}

void Map::OnDrag(Vector2 delta) {
    if (workAsNavigator || !storage.allowDragMapByMouse || !mapContainerTransform) return;
    // A NaN or infinite delta is dropped before it can spoil the stored position that later drags
    // add to.
    if (!std::isfinite(delta.x) || !std::isfinite(delta.y)) return;
    mapContainerTransform->anchoredPosition = mapContainerTransform->anchoredPosition + delta;
    ClampContainer();
}

void Map::ApplyZoom() {
    if (mapContainerTransform) mapContainerTransform->transform().SetLocalScale({zoomValue, zoomValue, 1});
}

// Lets the container move by at most half the zoomed image each way, which keeps the map from
// being dragged out of sight. A 2000 by 1000 image at zoom 1.5 allows 1500 across and 750 up or
// down.
void Map::ClampContainer() {
    if (!mapContainerTransform) return;
    Vector2 limit = mapImageSize * (0.5f * zoomValue);
    Vector2& p = mapContainerTransform->anchoredPosition;
    p = {Clamp(p.x, -limit.x, limit.x), Clamp(p.y, -limit.y, limit.y)};
}

// ---------------------------------------------------------------- every frame

void Map::Keys() {
    if (!shown()) return;  // hidden under the pause panel
    Input& input = engine().platform().input();
    // The map key switches both ways, while the navigator key only leads back from the full map.
    // If both go down in one frame, the map key wins.
    if (input.GetKeyDown(storage.showMapKey)) {
        if (workAsNavigator)
            OpenMap();
        else
            OpenNavigator();
    } else if (input.GetKeyDown(storage.showNavigatorKey) && !workAsNavigator) {
        OpenNavigator();
    }
    if (!workAsNavigator) Zoom(input.mouseWheel, engine().time.unscaledDeltaTime);
}

void Map::OnFrame() {
    Keys();
    if (!shown()) return;
    // The car may be gone or not yet marked, so it is looked for again each frame. Until one is
    // found, no icon is updated, the guests' included.
    if (!player_) {
        for (NavigatorPlayer* marker : engine().FindObjectsOfType<NavigatorPlayer>())
            if (!marker->destroying()) player_ = &marker->gameObject();
        if (!player_) return;
    }
    GameObject* car = player_.get();
    // SetPlayers may have taken the marker off this car. Dropping it here makes the next frame
    // search for the right one.
    if (!car->GetComponent<NavigatorPlayer>()) {
        player_.reset();
        return;
    }
    RoadRouteNavigator* nav = navigator.get();
    // Fills only an empty source, so a start point set elsewhere is kept.
    if (nav && !nav->source) nav->source = car;

    const Transform& t = car->transform();
    carUIPosition = WorldToMinimapPosition(t.position());
    if (playerIconOnMap) PlaceIcon(*playerIconOnMap, carUIPosition, Heading(t));
    if (targetIconOnMap && nav) {
        targetIconOnMap->anchoredPosition = nav->TargetMapPoint();
        float s = 1 / std::max(zoomValue, 0.01f);
        targetIconOnMap->transform().SetLocalScale({s, s, 1});
    }

    if (workAsNavigator && mapTransform && mapImageSize.x > 0 && mapImageSize.y > 0) {
        // The car's point of the layer sits in the window's centre and the layer turns about it.
        mapTransform->anchoredPosition = {};
        // The pivot is a fraction of the layer's size: a car at (1024, 1536) on a 2048 by 2048
        // image gives (0.5, 0.75). The size check above guards these divisions.
        mapTransform->pivot = {carUIPosition.x / mapImageSize.x, carUIPosition.y / mapImageSize.y};
        float iconRotation =
            playerIconOnMap ? Rotation(*playerIconOnMap) : storage.playerIconAngleOffset - Heading(t);
        // The icon's angle is offset minus heading, so this leaves the layer turned by the
        // heading. With offset 0 and heading 90 the icon has -90 and the layer 90, and the car
        // points up on the screen.
        SetRotation(*mapTransform, storage.playerIconAngleOffset - iconRotation);
        // Called once the layer's pivot and rotation are set for this frame.
        if (nav) nav->OnPointsPositionChanged();
    }
    carUIRealPosition = {carUIPosition.x, carUIPosition.y, 0};

    for (size_t i = 0; i < guests_.size(); ++i) {
        GameObject* guest = guests_[i].get();
        // A guest's car that has vanished is reported to the manager and ends this frame's guest
        // updates. guests_ is not changed here; GetPlayers rebuilds it.
        if (!guest || guest->destroying()) {
            if (GX_GameplayManager* manager = GX_GameplayManager::Instance())
                manager->InvokeOnPlayerForceQuit();
            return;
        }
        if (i >= otherPlayerIconsOnMap.size() || !otherPlayerIconsOnMap[i]) continue;
        Vector2 at = WorldToMinimapPosition(guest->transform().position());
        if (i < otherCarsUIPositions.size()) {
            otherCarsUIPositions[i] = at;
            otherCarsUIRealPositions[i] = {at.x, at.y, 0};
        }
        PlaceIcon(*otherPlayerIconsOnMap[i], at, Heading(guest->transform()));
    }
}

// ---------------------------------------------------------------- extra icons

GameObject* Map::AddObjectToMap(const std::string& sprite, Vector3 worldPosition, const std::string& name) {
    if (!mapTransform) return nullptr;
    GameObject* icon = nullptr;
    // An empty template name, or one with no prefab, falls through to the plain object made below.
    if (!storage.iconTemplate.empty())
        if (const PrefabFactory* prefab = Resources::FindPrefab(storage.iconTemplate))
            icon = (*prefab)(engine());
    if (icon) {
        icon->transform().SetParent(&mapTransform->transform(), false);
        icon->SetName(name);
    } else {
        icon = engine().CreateObject(name, &mapTransform->transform());
    }
    auto* rect = icon->GetComponent<RectTransform>();
    if (!rect) {
        rect = icon->AddComponent<RectTransform>();
        rect->sizeDelta = {48, 48};
    }
    // Anchored to the layer's lower-left corner, the origin that WorldToMinimapPosition counts
    // from.
    rect->anchorMin = rect->anchorMax = {0, 0};
    auto* image = icon->GetComponent<Image>();
    if (!image) image = icon->AddComponent<Image>();
    image->sprite = sprite;
    // Keeps the icon from catching pointer events meant for what lies beneath it.
    image->raycastTarget = false;
    // The position is set once; the icon does not follow an object that moves later.
    rect->anchoredPosition = WorldToMinimapPosition(worldPosition);
    iconsAddedToMap.emplace_back(icon);
    return icon;
}

// Removes the first living icon of that name, so icons sharing a name take one call each.
// Returning right after the erase matters, because the iterator is no longer valid.
void Map::RemoveObjectFromMap(const std::string& name) {
    for (auto it = iconsAddedToMap.begin(); it != iconsAddedToMap.end(); ++it) {
        GameObject* o = it->get();
        if (!o || o->name() != name) continue;
        engine().Destroy(o);
        iconsAddedToMap.erase(it);
        return;
    }
}

}  // namespace gx
