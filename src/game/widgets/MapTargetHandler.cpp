#include "game/widgets/MapTargetHandler.h"

#include "game/driving/GX_GameplayManager.h"
#include "platform/engine/Engine.h"
#include "platform/nav/RoadRouteNavigator.h"
#include "platform/vehicle/VehicleController.h"

namespace gx {

MapTargetHandler* MapTargetHandler::Find(Engine& engine) {
    return engine.FindObjectOfType<MapTargetHandler>(true);
}

void MapTargetHandler::OnFirstFrame() {
    if (!navigator) navigator = GetComponent<RoadRouteNavigator>();
    isInitialized = true;
}

void MapTargetHandler::SetNewDestination(Transform* target) {
    if (!target) return;
    if (!navigator) navigator = GetComponent<RoadRouteNavigator>();
    RoadRouteNavigator* nav = navigator.get();
    if (!nav) return;
    // The route starts from the local player's car.
    if (!nav->source)
        if (GX_GameplayManager* manager = GX_GameplayManager::Instance();
            manager && manager->currentPlayerCar)
            nav->source = &manager->currentPlayerCar->gameObject();
    nav->SetTargetPoint(target->position());
    hasDestination_ = true;
}

void MapTargetHandler::DisableNavigation() {
    if (RoadRouteNavigator* nav = navigator.get()) nav->StopNavigation();
    hasDestination_ = false;
}

}  // namespace gx
