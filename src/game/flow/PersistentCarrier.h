#pragma once

#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Statics.h"

namespace gx {

// The one scene loader of the process: every scene change goes through it so that the loading
// screen can cover it. Survives scene loads; a later copy destroys itself.
class PersistentCarrier : public Component {
public:
    static inline StaticInstance<PersistentCarrier> Instance;

    // Hands a networked load to the room service; the networking layer installs it. Without one the
    // client is offline, where a networked load is this client's own load.
    static inline std::function<void(int sceneIndex)> networkLevelLoader;

    Event<int> OnNotifySceneLoad;  // the requested scene index

    void NotifyAndLoadScene(int sceneIndex, bool isNetworked);

    // Build index to scene name; empty for an index outside the four scenes.
    static const char* SceneName(int sceneIndex);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    Routine LoadLocal(int sceneIndex);
};

}  // namespace gx
