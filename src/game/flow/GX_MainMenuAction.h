#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace gx {

class GX_MainMenuManager;

// Binds the Button on its object to a menu operation that takes a number (a panel, a scene, a
// mode), the way a scene's button passes its argument.
class GX_MainMenuAction : public Component {
public:
    using Operation = void (GX_MainMenuManager::*)(int);

    Ref<GX_MainMenuManager> menu;
    Operation operation = nullptr;
    int argument = 0;

    void OnClick();

protected:
    void OnCreate() override;
};

}  // namespace gx
