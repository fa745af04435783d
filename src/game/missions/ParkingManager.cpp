#include "game/missions/ParkingManager.h"

#include "game/driving/GX_GameplayManager.h"
#include "game/missions/SPMissionManager.h"
#include "game/profile/GX_PlayerCars.h"
#include "game/widgets/ButtonAudio.h"
#include "game/widgets/MapTargetHandler.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehiclePackage.h"

namespace gx {
namespace {

constexpr int kArrivedSound = 20;

}  // namespace

void ParkingManager::HideBays() {
    if (GameObject* o = targetDestination.get()) o->SetActive(false);
    if (GameObject* o = carParkAreaParent.get()) o->SetActive(false);
}

void ParkingManager::OnFirstFrame() {
    HideBays();  // again: a template wired after the manager's creation shows them until now
    carParkingAreas.clear();
    if (GameObject* parent = carParkAreaParent.get())
        for (Transform* child : parent->transform().children()) {
            carParkingAreas.emplace_back(&child->gameObject());
            child->gameObject().SetActive(false);
        }
    if (!mapTargetHandler) mapTargetHandler = MapTargetHandler::Find(engine());
    subscribed_ = true;
    SPMissionManager::OnMissionStarted.Subscribe(this, &ParkingManager::MissionStarted);
}

void ParkingManager::OnDestroy() {
    if (!subscribed_) return;
    subscribed_ = false;
    SPMissionManager::OnMissionStarted.Unsubscribe(this, &ParkingManager::MissionStarted);
}

Routine ParkingManager::ArriveNextFrame() {
    co_await WaitFrames(1);
    ArrivedTargetDestination();
}

int ParkingManager::CurrentCarIndex() const {
    GX_GameplayManager* manager = GX_GameplayManager::Instance();
    int fallback = manager ? manager->SelectedPlayerCarIndex() : 0;
    VehicleController* car = manager ? manager->currentPlayerCar.get() : nullptr;
    if (!car) car = engine().System<VehiclePackage>().ActivePlayerVehicle();
    auto catalogue = GX_PlayerCars::Instance();
    if (!car || !catalogue) return fallback;
    const std::string& name = car->gameObject().name();
    for (size_t i = 0; i < catalogue->playerCars.size(); ++i) {
        const std::string& model = catalogue->playerCars[i].car.name;
        if (name == model || name == model + "(Clone)") return static_cast<int>(i);
    }
    return fallback;
}

void ParkingManager::ArrivedTargetDestination() {
    if (GameObject* parent = carParkAreaParent.get()) parent->SetActive(true);
    int index = CurrentCarIndex();
    if (index >= 0 && static_cast<size_t>(index) < carParkingAreas.size())
        if (GameObject* bay = carParkingAreas[static_cast<size_t>(index)].get()) {
            bay->SetActive(true);
            shownBay_ = bay;
        }
    if (ButtonAudio* sound = ButtonAudio::Instance.get()) sound->PlaySound(kArrivedSound);
}

ParkArea* ParkingManager::ActiveBay() const {
    GameObject* bay = shownBay_.get();
    return bay ? bay->GetComponent<ParkArea>() : nullptr;
}

}  // namespace gx
