#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace gx {

class GameObject;
class GX_GameplayManager;
class RespawnArea;
class VehicleController;

// The respawn bookkeeping of one course: its respawn areas in course order and the furthest one the
// local car has reached (-1: none, the start). Puts the local car back at the place of its player
// slot there, at rest and held for a moment.
class ParkourRespawnManager : public Component {
public:
    static constexpr float kHoldSeconds = 0.5f;

    std::vector<Ref<RespawnArea>> areas;
    int selectedAreaIndex = -1;

    // The respawn manager of the shown course; null in a scene without one.
    static ParkourRespawnManager* Find(Engine& engine);

    void RespawnPlayer();
    // Where the local car of `slot` goes back to now; null when there is nowhere.
    GameObject* RespawnPoint(const GX_GameplayManager& match, int slot) const;

protected:
    void OnCreate() override;

private:
    Routine ReleaseAfterHold(Ref<VehicleController> car, int respawn);

    int respawns_ = 0;  // a later respawn restarts the hold of an earlier one
};

}  // namespace gx
