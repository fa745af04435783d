#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace gx {

class Map;
class RoadRouteNavigator;
class Transform;

// The minimap's navigation target: missions set it to their next checkpoint or quarry and clear it
// when done. The road route navigator on the same object finds and draws the route to it; the map
// shows the target's icon.
class MapTargetHandler : public Component {
public:
    Ref<RoadRouteNavigator> navigator;
    Ref<Map> map;
    bool isInitialized = false;

    // The scene's handler (inactive ones included); null when the scene has none.
    static MapTargetHandler* Find(Engine& engine);

    // Routes to the target's position; nothing happens without a target.
    void SetNewDestination(Transform* target);
    void DisableNavigation();

    bool hasDestination() const { return hasDestination_; }

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    void TakeNeighbours();
    bool hasDestination_ = false;
};

}  // namespace gx
