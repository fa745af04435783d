#include "game/vehicles/GX_VehicleUpgrade_WheelManager.h"

#include "game/profile/GX_Keys.h"
#include "game/vehicles/GX_SelectableWheels.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Platform.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Transform.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehiclePackage.h"
#include "platform/vehicle/WheelCollider.h"

namespace gx {

std::string GX_VehicleUpgrade_WheelManager::CarName() const {
    const VehicleController* car = carController.get();
    return car ? car->gameObject().name() : gameObject().name();
}

void GX_VehicleUpgrade_WheelManager::Initialize() {
    carController = GetComponentInParent<VehicleController>();
    PrefsStore& prefs = Platform::Current().prefs();
    const std::string baseKey = keys::BaseWheelSize(CarName());
    if (VehicleController* car = carController.get(); car && !prefs.HasKey(baseKey)) {
        if (WheelCollider* frontLeft = car->frontLeftWheelCollider.get())
            prefs.SetFloat(baseKey, frontLeft->transform().localScale().y);
    }
    // A second Initialize replaces the first one's pending fit rather than fitting twice.
    if (pendingFit_) StopRoutine(pendingFit_);
    pendingFit_ = gameObject().activeInHierarchy() ? StartRoutine(FitSavedWheelsAfterAStep()) : 0;
}

Routine GX_VehicleUpgrade_WheelManager::FitSavedWheelsAfterAStep() {
    co_await WaitPhysicsStep();
    pendingFit_ = 0;
    PrefsStore& prefs = Platform::Current().prefs();
    if (prefs.GetInt(keys::kMenuIndex, keys::kMenuIndexDefault) == keys::kMenuIndexDealer) co_return;
    const int chosen = prefs.GetInt(keys::SelectedWheel(CarName()), kStockWheels);
    if (chosen != kStockWheels) Fit(chosen);
}

void GX_VehicleUpgrade_WheelManager::UpdateWheel(int wheelIndex) {
    if (!carController) carController = GetComponentInParent<VehicleController>();
    Platform::Current().prefs().SetInt(keys::SelectedWheel(CarName()), wheelIndex);
    if (wheelIndex != kStockWheels) Fit(wheelIndex);
}

bool GX_VehicleUpgrade_WheelManager::Fit(int wheelIndex) {
    VehicleController* car = carController.get();
    if (!car) return false;
    auto asset = GX_SelectableWheels::Instance();
    const Wheels* entry = asset ? asset->At(wheelIndex) : nullptr;
    if (!entry) {
        Log::Error("wheels of \"", CarName(), "\": there is no wheel set ", wheelIndex,
                   "; the fitted wheels stay");
        return false;
    }
    if (!Resources::FindPrefab(entry->wheel)) {
        Log::Error("wheels of \"", CarName(), "\": the wheel model \"", entry->wheel,
                   "\" is missing; the fitted wheels stay");
        return false;
    }
    return VehiclePackage::ChangeWheels(*car, entry->wheel, true);
}

}  // namespace gx
