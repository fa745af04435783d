#pragma once

#include <vector>

#include "game/vehicles/GX_VehicleUpgrade_PoliceLight.h"

namespace gx {

// One selectable bull bar; only one with lights flashes.
class GX_VehicleUpgrade_Bullbar : public GX_VehicleUpgrade_PoliceLight {
public:
    static constexpr float kSharedWait = 0.015f;

    bool hasLights = false;
    Ref<Shape> meshRenderer;

protected:
    void OnCreate() override;
    std::vector<Shape*> SharedMeshes() const override { return {meshRenderer.get()}; }
    bool Reacts() const override { return hasLights; }
    float SharedWait() const override { return kSharedWait; }
};

}  // namespace gx
