#pragma once

namespace gx {

class GameObject;
class Slider;
class VehicleController;

// The three statistics bars of the dealer and the garage, each between 0.1 and 1 for a car and 0
// without one.
struct CarStatistics {
    float speed = 0;
    float handling = 0;
    float brake = 0;

    // 0.1 + 0.9 x clamp01(ratio): no car reads as an empty bar.
    static float Bar(float ratio);
    // The controller's values as they are now, bought levels included.
    static CarStatistics Of(const VehicleController& car);
    // The car's values before any bought level: the factory values its upgrades captured.
    static CarStatistics FactoryOf(GameObject& car);

    void ShowOn(Slider* speedBar, Slider* handlingBar, Slider* brakeBar) const;
};

}  // namespace gx
