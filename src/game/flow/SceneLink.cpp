#include "game/flow/SceneLink.h"

#include "game/flow/PersistentCarrier.h"
#include "platform/engine/Engine.h"

namespace gx {

void SceneLink::Open() {
    if (PersistentCarrier* carrier = PersistentCarrier::Instance.get()) {
        carrier->NotifyAndLoadScene(sceneIndex, false);
        return;
    }
    engine().LoadSceneAsync(sceneIndex);  // started straight into this scene: no loader to go through
}

}  // namespace gx
