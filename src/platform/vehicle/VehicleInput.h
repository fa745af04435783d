#pragma once

#include "platform/engine/Math.h"

namespace gx {

// What the driver asks of the car this physics step, whatever the device.
struct VehicleInput {
    float throttle = 0;   // 0..1
    float brake = 0;      // 0..1; held at rest it selects reverse, where it drives backwards
    float steer = 0;      // -1 full left .. 1 full right
    float handbrake = 0;  // 0..1
    bool boost = false;   // nitrous

    // Brings every value into its range; values that are not numbers become 0.
    void Sanitize() {
        auto fix = [](float v, float lo, float hi) { return v == v ? Clamp(v, lo, hi) : 0.f; };
        throttle = fix(throttle, 0, 1);
        brake = fix(brake, 0, 1);
        steer = fix(steer, -1, 1);
        handbrake = fix(handbrake, 0, 1);
    }
};

}  // namespace gx
