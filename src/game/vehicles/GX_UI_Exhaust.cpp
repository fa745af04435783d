#include "game/vehicles/GX_UI_Exhaust.h"

#include "game/vehicles/GX_VehicleUpgrade_ExhaustManager.h"
#include "platform/engine/Engine.h"

namespace gx {

GX_VehicleUpgrade_PartManager* GX_UI_Exhaust::Manager() const {
    return engine().FindObjectOfType<GX_VehicleUpgrade_ExhaustManager>();
}

}  // namespace gx
