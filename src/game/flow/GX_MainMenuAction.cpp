#include "game/flow/GX_MainMenuAction.h"

#include "game/flow/GX_MainMenuManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/ui/Button.h"

namespace gx {

void GX_MainMenuAction::OnCreate() {
    if (Button* button = GetComponent<Button>()) {
        button->onClick.Subscribe(this, &GX_MainMenuAction::OnClick);
        return;
    }
    Log::Warning("GX_MainMenuAction on \"", gameObject().name(), "\" has no Button");
}

void GX_MainMenuAction::OnClick() {
    GX_MainMenuManager* target = menu.get();
    if (target && operation) (target->*operation)(argument);
}

}  // namespace gx
