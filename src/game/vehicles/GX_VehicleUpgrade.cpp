/*
 * Moves one controller value between a factory value and a ceiling according to a stored level.
 * Initialize must run before UpdateStats, because it captures the factory value that the
 * interpolation starts from.
 */
#include "game/vehicles/GX_VehicleUpgrade.h"

#include "game/profile/GX_Keys.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Platform.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/vehicle/VehicleController.h"

namespace gx {

void GX_VehicleUpgrade::SetLevel(int level) {
    if (level > keys::kMaxUpgradeLevel) return;
    level_ = level;
}

VehicleController* GX_VehicleUpgrade::Controller() {
    if (!controller_) controller_ = GetComponentInParent<VehicleController>();
    return controller_.get();
}

std::string GX_VehicleUpgrade::LevelKey() {
    // Without a controller the key falls back to this object's own name.
    VehicleController* car = Controller();
    return KeyOf(car ? car->gameObject().name() : gameObject().name());
}

float GX_VehicleUpgrade::ValueAt(int level) const {
    // With factory 2000 and ceiling 4000, level 3 gives 2000 + 0.6 * 2000 = 3200. Negative levels
    // clamp to the factory value.
    float t = Clamp01(static_cast<float>(level) / static_cast<float>(keys::kMaxUpgradeLevel));
    return factoryValue + t * (ceiling - factoryValue);
}

void GX_VehicleUpgrade::Initialize() {
    VehicleController* car = Controller();
    if (!car) return;
    // Once per lifetime: re-enabling an upgraded car must not take its upgraded value as the base.
    if (factoryValue == kNotCaptured) factoryValue = Read(*car);
    // SetLevel refuses a stored level above the maximum, so the level already held is applied
    // instead.
    SetLevel(Platform::Current().prefs().GetInt(LevelKey(), keys::kUpgradeLevelDefault));
    Write(*car, ValueAt(level_));
}

void GX_VehicleUpgrade::UpdateStats() {
    VehicleController* car = Controller();
    if (!car) return;
    Write(*car, ValueAt(level_));
    Platform::Current().prefs().SetInt(LevelKey(), level_);
}

// A car tuned above the ceiling is never slowed by an upgrade.
void GX_VehicleUpgrade::OnFrame() {
    VehicleController* car = Controller();
    if (car && ceiling < Read(*car)) ceiling = Read(*car);
}

}  // namespace gx
