/*
 * Hands a destination to the route navigator and switches the map's target icon along with it. The
 * links to both are looked up again before each change, so a destination can be set before this
 * component's first frame.
 */
#include "game/widgets/MapTargetHandler.h"

#include "game/driving/GX_GameplayManager.h"
#include "game/widgets/Map.h"
#include "platform/engine/Engine.h"
#include "platform/nav/RoadRouteNavigator.h"
#include "platform/vehicle/VehicleController.h"

namespace gx {

MapTargetHandler* MapTargetHandler::Find(Engine& engine) {
    return engine.FindObjectOfType<MapTargetHandler>(true);
}

// Fills only the links that are still empty, so those set from outside are kept.
void MapTargetHandler::TakeNeighbours() {
    if (!navigator) navigator = GetComponent<RoadRouteNavigator>();
    if (!map) map = GetComponent<Map>();
}

void MapTargetHandler::OnCreate() { TakeNeighbours(); }

void MapTargetHandler::OnFirstFrame() { TakeNeighbours(); }

// The map's own first frame may come after this one, so the switch waits for a frame of its own.
void MapTargetHandler::OnFrame() {
    if (isInitialized) return;
    isInitialized = true;
    if (Map* m = map.get()) m->ShowAsNavigator();
}

void MapTargetHandler::SetNewDestination(Transform* target) {
    if (!target) return;
    TakeNeighbours();
    RoadRouteNavigator* nav = navigator.get();
    // Without a navigator there can be no route, so the flag and the icon stay as they were.
    if (!nav) return;
    // The route starts from the local player's car.
    if (!nav->source)
        if (GX_GameplayManager* manager = GX_GameplayManager::Instance();
            manager && manager->currentPlayerCar)
            nav->source = &manager->currentPlayerCar->gameObject();
    // Passes the position as it is now; a target that moves needs another call.
    nav->SetTargetPoint(target->position());
    hasDestination_ = true;
    if (Map* m = map.get()) m->ShowTarget(true);
}

void MapTargetHandler::DisableNavigation() {
    TakeNeighbours();
    if (RoadRouteNavigator* nav = navigator.get()) nav->StopNavigation();
    hasDestination_ = false;
    if (Map* m = map.get()) m->ShowTarget(false);
}

}  // namespace gx
