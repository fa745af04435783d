#include "game/missions/ParkingManager.h"

#include <cmath>

#include "game/driving/GX_GameplayManager.h"
#include "game/missions/SPMissionManager.h"
#include "game/profile/GX_PlayerCars.h"
#include "game/widgets/ButtonAudio.h"
#include "game/widgets/MapTargetHandler.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehiclePackage.h"

namespace gx {
namespace {

constexpr int kArrivedSound = 20;

bool IsPoliceCar(Collider& other) { return other.gameObject().CompareTag(ParkAreaBoundary::kCarTag); }

}  // namespace

// ---------------------------------------------------------------- marker

void ParkAreaBoundary::OnTrigger(Collider& other) {
    if (IsPoliceCar(other)) carInArea = true;
}

void ParkAreaBoundary::OnTriggerStay(Collider& other) {
    if (IsPoliceCar(other)) carInArea = true;
}

void ParkAreaBoundary::OnTriggerExit(Collider& other) {
    if (IsPoliceCar(other)) carInArea = false;
}

// ---------------------------------------------------------------- bay

void ParkArea::OnFirstFrame() {
    checkActive = true;
    parkSuccess = false;
    StartRoutine(FetchCar());
    subscribed_ = true;
    SPMissionManager::OnFailMission.Subscribe(this, &ParkArea::Stop);
    SPMissionManager::OnSuccessMission.Subscribe(this, &ParkArea::Stop);
}

void ParkArea::OnDestroy() {
    if (!subscribed_) return;
    subscribed_ = false;
    SPMissionManager::OnFailMission.Unsubscribe(this, &ParkArea::Stop);
    SPMissionManager::OnSuccessMission.Unsubscribe(this, &ParkArea::Stop);
}

Routine ParkArea::FetchCar() {
    while (!car_) {
        if (VehicleController* c = VehiclePackage::ActivePlayerVehicle()) {
            car_ = c;
            break;
        }
        co_await WaitFrames(1);
    }
}

VehicleController* ParkArea::car() const { return car_.get(); }

bool ParkArea::Contains(const VehicleController& car) const {
    const Transform& bay = transform();
    // The body collider is the one tagged as the police car's; without one, the root's box.
    const BoxCollider* body = nullptr;
    for (BoxCollider* box : car.gameObject().GetComponentsInChildren<BoxCollider>())
        if (box->gameObject().CompareTag(ParkAreaBoundary::kCarTag)) {
            body = box;
            break;
        }
    if (!body) return false;
    const Transform& bt = body->transform();
    Vector3 half = body->size() * 0.5f;
    for (float sx : {-1.f, 1.f})
        for (float sz : {-1.f, 1.f}) {
            Vector3 corner = bt.TransformPoint(body->center() + Vector3{sx * half.x, 0, sz * half.z});
            Vector3 local = bay.InverseTransformPoint(corner);
            if (std::fabs(local.x) > insideSize.x / 2 || std::fabs(local.z) > insideSize.y / 2) return false;
        }
    if (reverseIn) {
        Vector3 out = bay.TransformDirection({0, 0, -1});
        Vector3 facing = car.transform().forward();
        out.y = facing.y = 0;
        float cosine = Vector3::Dot(out.Normalized(), facing.Normalized());
        if (cosine < std::cos(kReverseFacingSlack * kDeg2Rad)) return false;
    }
    return true;
}

void ParkArea::OnFrame() {
    if (!checkActive) return;
    ParkAreaBoundary* center = centerBoundary.get();
    if (!center || !center->carInArea) return;
    bool touching = false;
    for (const auto& marker : boundaries)
        if (ParkAreaBoundary* m = marker.get(); m && m->carInArea) touching = true;
    VehicleController* c = car_.get();
    parkSuccess = !touching && c && Contains(*c);
    carSpeed = c ? c->speed : 0;
    if (parkSuccess && carSpeed <= kMaxParkedSpeed) {
        checkActive = false;
        if (SPMissionManager* missions = SPMissionManager::Instance.get()) missions->InvokeSuccess();
    }
}

// ---------------------------------------------------------------- manager

void ParkingManager::OnCreate() {
    if (GameObject* o = targetDestination.get()) o->SetActive(false);
    if (GameObject* o = carParkAreaParent.get()) o->SetActive(false);
}

void ParkingManager::OnFirstFrame() {
    OnCreate();  // a template wired after its creation hides its parts here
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
    if (!car) car = VehiclePackage::ActivePlayerVehicle();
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
