#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace gx {

class GameObject;
class ParkourRespawnManager;

// A volume along a course: the local car driving into it makes it the place to come back to, unless
// the car has already reached an area further on.
class RespawnArea : public Component {
public:
    int areaIndex = 0;                         // position in the manager's list, set by the manager
    std::vector<Ref<GameObject>> spawnPoints;  // one per player slot
    Ref<ParkourRespawnManager> manager;

protected:
    void OnCreate() override;
    void OnTrigger(Collider& other) override;
};

}  // namespace gx
