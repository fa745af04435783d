#include "game/widgets/StreetLightController.h"

#include "platform/engine/GameObject.h"

namespace gx {

void StreetLightController::OnHourChanged() {
    startHour = (startHour + 1) % 24;
    if (startHour == kOnHour) Switch(true);
    if (startHour == kOffHour) Switch(false);
}

void StreetLightController::Switch(bool on) {
    for (const Ref<GameObject>& light : streetLights)
        if (GameObject* object = light.get()) object->SetActive(on);
    if (!mat) return;
    if (on)
        mat->EnableKeyword("_EMISSION");
    else
        mat->DisableKeyword("_EMISSION");
}

}  // namespace gx
