#include "game/missions/VehicleMissionInteraction.h"

#include "game/missions/ChaseAIManager.h"
#include "game/missions/MissionData.h"
#include "game/missions/SPMissionManager.h"
#include "platform/engine/Collision.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehiclePackage.h"
#include "platform/vehicle/VehicleSettings.h"

namespace gx {
namespace {

constexpr const char* kBuildingTag = "Building";
constexpr const char* kChaseTag = "ChaseAI";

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

// Every touch of the fleeing car is a hit; its own rule decides which hits count.
VehicleController::MissionInteraction RammingHits(VehicleController& car) {
    Ref<VehicleController> self(&car);
    return [self](const Collision& collision) {
        VehicleController* c = self.get();
        GameObject* other = collision.gameObject.get();
        if (!c || !other || !other->CompareTag(kChaseTag)) return;
        c->PlayCrashSound(c->engine().System<VehicleSettings>().maxCrashSoundVolume);
        ChaseAIManager* quarry = other->GetComponentInParent<ChaseAIManager>();
        if (quarry) quarry->Crashed();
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
            case MissionData::GameMode::Chase:
                return RammingHits(car);
            default:
                return nullptr;
        }
    };
}

}  // namespace gx
