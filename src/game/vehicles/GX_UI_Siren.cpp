#include "game/vehicles/GX_UI_Siren.h"

#include "game/vehicles/GX_VehicleUpgrade_SirenManager.h"
#include "platform/engine/Engine.h"

namespace gx {

GX_VehicleUpgrade_PartManager* GX_UI_Siren::Manager() const {
    return engine().FindObjectOfType<GX_VehicleUpgrade_SirenManager>();
}

}  // namespace gx
