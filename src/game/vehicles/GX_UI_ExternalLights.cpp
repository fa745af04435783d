#include "game/vehicles/GX_UI_ExternalLights.h"

#include "game/vehicles/GX_VehicleUpgrade_ExternalLightsManager.h"
#include "platform/engine/Engine.h"

namespace gx {

GX_VehicleUpgrade_PartManager* GX_UI_ExternalLights::Manager() const {
    return engine().FindObjectOfType<GX_VehicleUpgrade_ExternalLightsManager>();
}

}  // namespace gx
