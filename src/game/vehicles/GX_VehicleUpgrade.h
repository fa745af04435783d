#pragma once

#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace gx {

class VehicleController;

// What the three performance upgrades share: a level 0..5 that moves one value of the car's
// controller in a straight line from the car's own factory value (level 0) to a ceiling (level 5),
// stored per car under the car's name + the area's suffix.
class GX_VehicleUpgrade : public Component {
public:
    static constexpr float kNotCaptured = -1;

    // A value above 5 is ignored and the level keeps its previous value; no lower bound.
    int level() const { return level_; }
    void SetLevel(int level);

    // Captures the factory value once, loads the stored level and applies it. Writes nothing.
    void Initialize();
    // Applies the current level and stores it; without a controller it does neither.
    void UpdateStats();

    // The controller's value at this level.
    float ValueAt(int level) const;
    // The car's stored level key for this area.
    std::string LevelKey();

    float factoryValue = kNotCaptured;
    float ceiling = 0;

protected:
    explicit GX_VehicleUpgrade(float defaultCeiling) : ceiling(defaultCeiling) {}

    // The per-car key of this area for the car named `carName`.
    virtual std::string KeyOf(std::string_view carName) const = 0;
    virtual float Read(const VehicleController& car) const = 0;
    virtual void Write(VehicleController& car, float value) const = 0;

    void OnFrame() override;

private:
    VehicleController* Controller();

    Ref<VehicleController> controller_;
    int level_ = 0;
};

}  // namespace gx
