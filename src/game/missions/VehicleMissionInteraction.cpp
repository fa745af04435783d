#include "game/missions/VehicleMissionInteraction.h"

#include "game/missions/MissionData.h"
#include "game/missions/SPMissionManager.h"
#include "platform/engine/Collision.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehiclePackage.h"

namespace gx {
namespace {

constexpr const char* kBuildingTag = "Building";

VehicleController::MissionInteraction BuildingFails(VehicleController& car) {
    Ref<VehicleController> self(&car);
    return [self](const Collision& collision) {
        VehicleController* c = self.get();
        GameObject* other = collision.gameObject.get();
        if (!c || !other || !other->CompareTag(kBuildingTag)) return;
        c->missionInteractionAction = nullptr;  // the rule fires once
        c->PlayCrashSound(c->engine().System<VehicleSettings>().maxCrashSoundVolume);
        if (SPMissionManager* missions = SPMissionManager::Instance.get()) missions->InvokeFail();
    };
}

}  // namespace

void InstallVehicleMissionInteractions(Engine& engine) {
    engine.System<VehicleSettings>().missionInteractionFactory =
        [](VehicleController& car, int mode) -> VehicleController::MissionInteraction {
        switch (static_cast<MissionData::GameMode>(mode)) {
            case MissionData::GameMode::Free:
            case MissionData::GameMode::TimeCheckpoint:
            case MissionData::GameMode::Parking:
                return BuildingFails(car);
            default:
                // The chase counts hits on the fleeing car, which comes with the chase missions.
                return nullptr;
        }
    };
}

}  // namespace gx
