#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace gx {

class Collider;
class GameObject;
class GX_PlayerManager;

// The holder of one parkour course: its start places, one per player slot, which the gameplay
// manager copies onto its own spawn points when the room's map is this course, and whether the
// local car has finished the current run.
class ParkourManager : public Component {
public:
    bool completed = false;
    std::vector<Ref<GameObject>> spawnPoints;

    // The course's triggers answer only to the body of this device's own car: a collider on the
    // vehicles' layer whose player manager is controlled here. Null for anything else.
    static GX_PlayerManager* LocalPlayerCar(const Collider& entering);
};

}  // namespace gx
