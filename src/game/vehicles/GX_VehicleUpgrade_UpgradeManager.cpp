#include "game/vehicles/GX_VehicleUpgrade_UpgradeManager.h"

#include "game/vehicles/GX_VehicleUpgrade_Brake.h"
#include "game/vehicles/GX_VehicleUpgrade_Engine.h"
#include "game/vehicles/GX_VehicleUpgrade_Handling.h"
#include "platform/engine/GameObject.h"

namespace gx {
namespace {

void Raise(GX_VehicleUpgrade* upgrade) {
    if (!upgrade) return;
    // The level has to be set before UpdateStats, so that the stats are worked out from the new
    // one.
    upgrade->SetLevel(upgrade->level() + 1);
    upgrade->UpdateStats();
}

}  // namespace

void GX_VehicleUpgrade_UpgradeManager::Initialize() {
    engine = GetComponentInChildren<GX_VehicleUpgrade_Engine>();
    brake = GetComponentInChildren<GX_VehicleUpgrade_Brake>();
    handling = GetComponentInChildren<GX_VehicleUpgrade_Handling>();
    for (GX_VehicleUpgrade* upgrade :
         {static_cast<GX_VehicleUpgrade*>(engine.get()), static_cast<GX_VehicleUpgrade*>(brake.get()),
          static_cast<GX_VehicleUpgrade*>(handling.get())})
        if (upgrade) upgrade->Initialize();
    CopyLevels();
}

void GX_VehicleUpgrade_UpgradeManager::UpgradeEngine() {
    Raise(engine.get());
    CopyLevels();
}
void GX_VehicleUpgrade_UpgradeManager::UpgradeBrake() {
    Raise(brake.get());
    CopyLevels();
}
void GX_VehicleUpgrade_UpgradeManager::UpgradeHandling() {
    Raise(handling.get());
    CopyLevels();
}

void GX_VehicleUpgrade_UpgradeManager::OnFrame() { CopyLevels(); }

// A missing component leaves its copy as it was, which is 0 if there has been none so far.
void GX_VehicleUpgrade_UpgradeManager::CopyLevels() {
    if (engine) engineLevel = engine->level();
    if (brake) brakeLevel = brake->level();
    if (handling) handlingLevel = handling->level();
}

}  // namespace gx
