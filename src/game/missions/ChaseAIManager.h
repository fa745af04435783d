#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

namespace gx {

class MapTargetHandler;
class OffScreenIndicator;
class VehicleController;

// The fleeing car: it drives its route from the moment the mission is set up, takes `damage` per
// accepted hit with two seconds between accepted hits, and is caught (the mission passes) once its
// health is gone and the mission has started. The minimap's target follows it.
class ChaseAIManager : public Component {
public:
    static constexpr float kFullHealth = 100;
    static constexpr float kImmunitySeconds = 2;
    static constexpr float kIndicatorDelay = 0.5f;

    float health = 100;
    float damage = 60;
    bool check = false;
    bool damageable = false;
    Ref<MapTargetHandler> mapTargetHandler;
    Ref<OffScreenIndicator> indicator;  // the one on this object when empty

    void Crashed();
    VehicleController* car() const { return car_.get(); }
    int acceptedHits() const { return acceptedHits_; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;
    void OnAfterFrame() override;

private:
    void StartCheck() { check = true; }
    void ShowIndicatorLater() { StartRoutine(ShowIndicator()); }
    void FollowWithMap();
    Routine ShowIndicator();
    Routine Immune();
    OffScreenIndicator* Indicator();

    Ref<VehicleController> car_;
    bool subscribed_ = false;
    int acceptedHits_ = 0;
};

}  // namespace gx
