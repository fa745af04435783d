#include "game/vehicles/GX_VehicleUpgrade_Bullbar.h"

#include "platform/engine/Shape.h"

namespace gx {

void GX_VehicleUpgrade_Bullbar::OnCreate() {
    GX_VehicleUpgrade_PoliceLight::OnCreate();
    if (!hasLights || !hasSeparateLights) return;
    // Both colours start dark with emission on, so the first flash shows.
    for (auto* lights : {&blueLights, &redLights})
        for (const Ref<Shape>& l : *lights)
            if (Shape* mesh = l.get(); mesh && mesh->material) {
                mesh->material->EnableKeyword("_EMISSION");
                mesh->material->emissionColor = Color::Black();
            }
}

}  // namespace gx
