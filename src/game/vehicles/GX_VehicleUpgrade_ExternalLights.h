#pragma once

#include <vector>

#include "game/vehicles/GX_VehicleUpgrade_PoliceLight.h"

namespace gx {

// One selectable set of external police lights (grille, rear window). Separate light meshes light
// slot `blueLight` or `redLight`.
class GX_VehicleUpgrade_ExternalLights : public GX_VehicleUpgrade_PoliceLight {
public:
    std::vector<Ref<Shape>> meshRenderer;  // the shared meshes, without separate lights

protected:
    std::vector<Shape*> SharedMeshes() const override {
        std::vector<Shape*> out;
        for (const Ref<Shape>& m : meshRenderer) out.push_back(m.get());
        return out;
    }
    int SeparateSlot(bool blue) const override { return blue ? blueLight : redLight; }
};

}  // namespace gx
