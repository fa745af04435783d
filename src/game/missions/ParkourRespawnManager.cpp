#include "game/missions/ParkourRespawnManager.h"

#include <string>

#include "game/driving/GX_GameplayManager.h"
#include "game/missions/RespawnArea.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehiclePackage.h"

namespace gx {

ParkourRespawnManager* ParkourRespawnManager::Find(Engine& engine) {
    return engine.FindObjectOfType<ParkourRespawnManager>();
}

void ParkourRespawnManager::OnCreate() {
    selectedAreaIndex = -1;
    for (size_t i = 0; i < areas.size(); ++i)
        if (RespawnArea* area = areas[i].get()) area->areaIndex = static_cast<int>(i);
}

GameObject* ParkourRespawnManager::RespawnPoint(const GX_GameplayManager& match, int slot) const {
    const std::vector<Ref<GameObject>>* list = &match.spawnPoints;
    if (selectedAreaIndex >= 0 && selectedAreaIndex < static_cast<int>(areas.size()))
        if (RespawnArea* area = areas[static_cast<size_t>(selectedAreaIndex)].get())
            list = &area->spawnPoints;
    if (list->empty()) return nullptr;
    int count = static_cast<int>(list->size());
    if (slot < 0 || slot >= count) {
        // Every list should have a place per room slot; a short one still puts the car somewhere.
        Log::Warning("parkour: respawn area ", selectedAreaIndex, " has ", count, " places, none for slot ",
                     slot, "; using place ", ((slot % count) + count) % count);
        slot = ((slot % count) + count) % count;
    }
    return (*list)[static_cast<size_t>(slot)].get();
}

void ParkourRespawnManager::RespawnPlayer() {
    GX_GameplayManager* match = GX_GameplayManager::Instance();
    VehicleController* car = match ? match->currentPlayerCar.get() : nullptr;
    GameObject* point = car ? RespawnPoint(*match, match->spawnPointIndex) : nullptr;
    if (!point) return;
    car->transform().SetPositionAndRotation(point->transform().position(), point->transform().rotation());
    if (Rigidbody* body = car->rigidbody()) {
        body->SetVelocity(Vector3::Zero());
        body->SetAngularVelocity(Vector3::Zero());
    }
    VehiclePackage::SetControl(car, false);
    Log::Info("parkour: car put back at ",
              selectedAreaIndex < 0 ? std::string("the start")
                                    : "respawn area " + std::to_string(selectedAreaIndex),
              ", place ", match->spawnPointIndex);
    StartRoutine(ReleaseAfterHold(Ref<VehicleController>(car), ++respawns_));
}

Routine ParkourRespawnManager::ReleaseAfterHold(Ref<VehicleController> car, int respawn) {
    co_await WaitSeconds(kHoldSeconds);
    if (respawn != respawns_) co_return;
    GX_GameplayManager* match = GX_GameplayManager::Instance();
    VehicleController* c = car.get();
    // A car put back after the finish, or during a pause, stays held until the match lets it go.
    if (!c || !match || !match->raceStarted || match->paused) co_return;
    VehiclePackage::SetControl(c, true);
}

}  // namespace gx
