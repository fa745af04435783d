#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace gx {

class VehicleNetSync;

// In scenes that must run offline (menus, showrooms): switches off every car's network
// synchronisation, and when enabled again later also leaves the room service.
class PNOffSwitch : public Component {
public:
    bool isInit = false;
    std::vector<Ref<VehicleNetSync>> syncs;

protected:
    // After the scene's own first-frame work, so cars spawned then are found too.
    int ExecutionOrder() const override { return 100; }
    void OnFirstFrame() override;
    void OnEnable() override;

private:
    void DisableAll();
};

}  // namespace gx
