#include "game/missions/ChaseAIManager.h"

#include <algorithm>

#include "game/missions/SPMissionManager.h"
#include "game/widgets/MapTargetHandler.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/indicator/OffScreenIndicator.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehiclePackage.h"

namespace gx {

void ChaseAIManager::OnCreate() {
    car_ = GetComponent<VehicleController>();
    if (OffScreenIndicator* i = Indicator()) i->SetEnabled(false);
}

OffScreenIndicator* ChaseAIManager::Indicator() {
    if (!indicator) indicator = GetComponent<OffScreenIndicator>();
    return indicator.get();
}

void ChaseAIManager::OnEnable() {
    subscribed_ = true;
    SPMissionManager::OnMissionStarted.Subscribe(this, &ChaseAIManager::StartCheck);
    SPMissionManager::OnMissionStarted.Subscribe(this, &ChaseAIManager::ShowIndicatorLater);
    if (SPMissionManager* missions = SPMissionManager::Instance.get()) missions->SetHitInfo();
    if (VehicleController* c = car_.get()) {
        c->StartEngine();
        VehiclePackage::SetControl(c, true);
    }
    damageable = true;
    if (!mapTargetHandler) mapTargetHandler = MapTargetHandler::Find(engine());
    SPMissionManager::OnMissionStarted.Subscribe(this, &ChaseAIManager::FollowWithMap);
}

void ChaseAIManager::OnDisable() {
    if (!subscribed_) return;
    subscribed_ = false;
    SPMissionManager::OnMissionStarted.Unsubscribe(this, &ChaseAIManager::StartCheck);
    SPMissionManager::OnMissionStarted.Unsubscribe(this, &ChaseAIManager::ShowIndicatorLater);
    SPMissionManager::OnMissionStarted.Unsubscribe(this, &ChaseAIManager::FollowWithMap);
}

Routine ChaseAIManager::ShowIndicator() {
    co_await WaitSeconds(kIndicatorDelay);
    if (OffScreenIndicator* i = Indicator()) i->SetEnabled(true);
}

void ChaseAIManager::FollowWithMap() {
    if (MapTargetHandler* map = mapTargetHandler.get()) map->SetNewDestination(&transform());
}

void ChaseAIManager::OnFrame() {
    if (!check || health > 0) return;
    if (VehicleController* c = car_.get()) VehiclePackage::SetControl(c, false);
    check = false;
    if (MapTargetHandler* map = mapTargetHandler.get()) map->DisableNavigation();
    if (SPMissionManager* missions = SPMissionManager::Instance.get()) missions->InvokeSuccess();
}

void ChaseAIManager::OnAfterFrame() {
    if (check) FollowWithMap();
}

void ChaseAIManager::Crashed() {
    if (!damageable) return;
    health = std::max(0.f, health - damage);
    ++acceptedHits_;
    if (SPMissionManager* missions = SPMissionManager::Instance.get())
        missions->SetHitInfo(health, kFullHealth);
    damageable = false;
    StartRoutine(Immune());
}

Routine ChaseAIManager::Immune() {
    co_await WaitSeconds(kImmunitySeconds);
    damageable = true;
}

}  // namespace gx
