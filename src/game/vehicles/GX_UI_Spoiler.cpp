#include "game/vehicles/GX_UI_Spoiler.h"

#include "game/vehicles/GX_VehicleUpgrade_SpoilerManager.h"
#include "platform/engine/Engine.h"

namespace gx {

GX_VehicleUpgrade_PartManager* GX_UI_Spoiler::Manager() const {
    return engine().FindObjectOfType<GX_VehicleUpgrade_SpoilerManager>();
}

}  // namespace gx
