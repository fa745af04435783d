#include "game/missions/ParkArea.h"

#include <cmath>

#include "game/missions/SPMissionManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehiclePackage.h"

namespace gx {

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
        if (VehicleController* c = engine().System<VehiclePackage>().ActivePlayerVehicle()) {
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

}  // namespace gx
