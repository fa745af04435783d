#pragma once

#include <vector>

#include "game/vehicles/GX_VehicleUpgrade_PoliceLight.h"

namespace gx {

// One selectable light bar on the roof.
class GX_VehicleUpgrade_Siren : public GX_VehicleUpgrade_PoliceLight {
public:
    Ref<Shape> meshRenderer;  // the shared mesh, without separate lights

protected:
    std::vector<Shape*> SharedMeshes() const override { return {meshRenderer.get()}; }
};

}  // namespace gx
