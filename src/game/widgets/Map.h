#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "game/widgets/LevelMapSettings.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Statics.h"
#include "platform/input/Input.h"
#include "platform/ui/PointerHandler.h"

namespace gx {

class Button;
class GameObject;
class Image;
class RectMask;
class RectTransform;
class RoadRouteNavigator;
class Transform;

// The HUD's map of the level: a small window turning with the local car (navigator mode) or the
// whole map over the screen, dragged and zoomed (map mode). It shows the local car, the other
// players' cars and the navigation target with the navigator's route.
class Map : public Component {
public:
    // Map settings shared by the levels.
    struct Storage {
        static constexpr const char* kAssetType = "MapStorage";
        std::string playerIcon = "ui/map_player";
        std::string targetIcon = "ui/map_target";
        std::string guestIcon = "ui/map_guest";
        float playerIconAngleOffset = 0;  // degrees: the icon's own heading when unrotated
        float navigatorZoom = 1.5f;
        float mapZoomSpeed = 0.05f;
        bool allowDragMapByMouse = true;
        Key showMapKey = Key::M;
        Key showNavigatorKey = Key::N;
        std::string iconTemplate;  // prefab of extra icons; a plain image when empty

        static std::optional<Storage> FromJson(const nlohmann::json& j, std::string& error);
    };

    static constexpr float kMinZoom = 1, kMaxZoom = 3;

    static Map* sceneInstance();

    LevelMapSettings levelMapSettings;
    Storage storage;
    Ref<RectTransform> playerIconOnMap;
    Ref<RectTransform> targetIconOnMap;
    std::vector<Ref<RectTransform>> otherPlayerIconsOnMap;
    Ref<GameObject> selfObject;
    Ref<RectTransform> maskTransform;
    Ref<RectTransform> mapTransform;
    Ref<RectTransform> mapContainerTransform;
    Ref<Image> mapImage;
    Ref<RectTransform> navigatorPlaceholder;
    Ref<Button> navigatorExpandButton;
    Ref<Button> mapCloseButton;  // shown in map mode only: back to the navigator
    Ref<GameObject> customNavigatorBG;
    Ref<GameObject> customNavigatorFG;
    Ref<RoadRouteNavigator> navigator;

    bool workAsNavigator = false;
    float zoomValue = 1;
    float lastPlayerZoom = 1;
    Vector2 mapImageSize;
    Vector2 carUIPosition;
    Vector3 carUIRealPosition;
    std::vector<Vector2> otherCarsUIPositions;
    std::vector<Vector3> otherCarsUIRealPositions;
    std::vector<Ref<GameObject>> iconsAddedToMap;

    void ShowTarget(bool shown);
    void ShowAsNavigator();
    void ShowAsMap();
    void OpenMap();
    void OpenNavigator();
    void OnDrag(Vector2 delta);
    // Scroll-wheel zoom in map mode; `scroll` in wheel notches.
    void Zoom(float scroll, float deltaTime);
    Vector2 WorldToMinimapPosition(Vector3 world);
    GameObject* AddObjectToMap(const std::string& sprite, Vector3 worldPosition, const std::string& name);
    void RemoveObjectFromMap(const std::string& name);

    // Player roles from the gameplay manager's list; then GetPlayers and SetPlayerIcons.
    void SetPlayers();
    void GetPlayers();
    void SetPlayerIcons();

    Transform* playerTransform() const;
    const std::vector<Ref<GameObject>>& guests() const { return guests_; }
    bool shown() const;

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    void SetUpMapImage();
    void Keys();
    void ClampContainer();
    void ApplyZoom();
    void PlaceIcon(RectTransform& icon, Vector2 mapPosition, float heading);
    void ScheduleRoles();
    Routine RolesAfterDelay();
    void OnPlayerCountChanged() { ScheduleRoles(); }

    Ref<GameObject> player_;
    std::vector<Ref<GameObject>> guests_;
    RoutineHandle roles_;
    static inline StaticInstance<Map> instance_;
};

// The map window's pointer surface: drags reach the map.
class MapDragArea : public Component, public PointerHandler {
public:
    Ref<Map> map;
    void OnDrag(Vector2 delta) override {
        if (Map* m = map.get()) m->OnDrag(delta);
    }
};

}  // namespace gx
