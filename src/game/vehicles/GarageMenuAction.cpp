#include "game/vehicles/GarageMenuAction.h"

#include "game/vehicles/GarageMenuManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/ui/Button.h"

namespace gx {

void GarageMenuAction::OnCreate() {
    if (Button* button = GetComponent<Button>()) {
        button->onClick.Subscribe(this, &GarageMenuAction::OnClick);
        return;
    }
    Log::Warning("GarageMenuAction on \"", gameObject().name(), "\" has no Button");
}

void GarageMenuAction::OnClick() {
    GarageMenuManager* target = garage.get();
    if (target && operation) (target->*operation)(argument);
}

}  // namespace gx
