#include "game/vehicles/GX_UI_Bullbar.h"

#include "game/vehicles/GX_VehicleUpgrade_BullbarManager.h"
#include "platform/engine/Engine.h"

namespace gx {

GX_VehicleUpgrade_PartManager* GX_UI_Bullbar::Manager() const {
    return engine().FindObjectOfType<GX_VehicleUpgrade_BullbarManager>();
}

}  // namespace gx
