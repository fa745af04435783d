/*
 * Passes a button press on to a menu method chosen by data, with one fixed number as its argument.
 */
#include "game/flow/MainMenuAction.h"

#include "game/flow/MainMenuManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/ui/Button.h"

namespace gx {

void MainMenuAction::OnCreate() {
    if (Button* button = GetComponent<Button>()) {
        button->onClick.Subscribe(this, &MainMenuAction::OnClick);
        return;
    }
    Log::Warning("MainMenuAction on \"", gameObject().name(), "\" has no Button");
}

void MainMenuAction::OnClick() {
    MainMenuManager* target = menu.get();
    // Without a menu or an operation, a press does nothing.
    if (target && operation) (target->*operation)(argument);
}

}  // namespace gx
