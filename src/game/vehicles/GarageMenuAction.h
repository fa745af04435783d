#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace gx {

class GarageMenuManager;

// Binds the Button on its object to a garage operation that takes a number (a panel, a wheel).
class GarageMenuAction : public Component {
public:
    using Operation = void (GarageMenuManager::*)(int);

    Ref<GarageMenuManager> garage;
    Operation operation = nullptr;
    int argument = 0;

    void OnClick();

protected:
    void OnCreate() override;
};

}  // namespace gx
