#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace gx {

class MainMenuManager;

// Binds the Button on its object to a menu operation that takes a number (a panel, a scene, a
// mode), the way a scene's button passes its argument.
class MainMenuAction : public Component {
public:
    using Operation = void (MainMenuManager::*)(int);

    Ref<MainMenuManager> menu;
    Operation operation = nullptr;
    int argument = 0;

    void OnClick();

protected:
    void OnCreate() override;
};

}  // namespace gx
