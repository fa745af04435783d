#include "game/vehicles/GX_UI_Neon.h"

#include "game/vehicles/GX_VehicleUpgrade_NeonManager.h"
#include "game/widgets/ButtonAudio.h"
#include "platform/engine/Engine.h"

namespace gx {

GX_VehicleUpgrade_PartManager* GX_UI_Neon::Manager() const {
    return engine().FindObjectOfType<GX_VehicleUpgrade_NeonManager>();
}

void GX_UI_Neon::PlaySelectSound() {
    if (ButtonAudio* audio = ButtonAudio::Instance.get()) audio->PlaySound(kNeonSound);
}

}  // namespace gx
