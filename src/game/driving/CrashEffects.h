#pragma once

#include "platform/engine/Component.h"

namespace gx {

struct Collision;

// A hard hit of the car throws sparks from the point of contact and, when the camera follows this
// car, shakes it by how hard the hit was. The crash sound is the vehicle's own (VehicleController).
// Sits on the car's root.
class CrashEffects : public Component {
public:
    float sparkImpact = 5;  // m/s of closing speed from which a hit sparks
    float fullImpact = 20;  // m/s: the most sparks and the strongest shake
    int minSparks = 16, maxSparks = 70;
    float interval = 0.15f;  // seconds between two bursts

    // 0 below sparkImpact, up to 1 at fullImpact.
    float Strength(float impact) const;
    // Closing speed of a collision along its contact normal, m/s.
    static float Impact(const Collision& collision);

protected:
    void OnCollision(const Collision& collision) override;

private:
    void Sparks(const Collision& collision, float strength);
    double lastBurst_ = -1e9;
};

}  // namespace gx
