#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace gx {

class GX_VehicleUpgrade_Brake;
class GX_VehicleUpgrade_Engine;
class GX_VehicleUpgrade_Handling;

// The car's performance upgrades: finds its engine, brake and handling components and raises their
// levels. Charging for a level is the caller's business (see UpgradePurchase).
class GX_VehicleUpgrade_UpgradeManager : public Component {
public:
    Ref<GX_VehicleUpgrade_Engine> engine;
    Ref<GX_VehicleUpgrade_Brake> brake;
    Ref<GX_VehicleUpgrade_Handling> handling;

    // Copies of the components' levels, refreshed every frame; the garage shows these.
    int engineLevel = 0;
    int brakeLevel = 0;
    int handlingLevel = 0;

    // Finds the components (any may be missing) and loads and applies their stored levels. Called
    // by the modification applier each time the car becomes active.
    void Initialize();

    // One level up, applied and stored; at level 5 the level stays and is stored again.
    void UpgradeEngine();
    void UpgradeBrake();
    void UpgradeHandling();

protected:
    void OnFrame() override;

private:
    void CopyLevels();
};

}  // namespace gx
