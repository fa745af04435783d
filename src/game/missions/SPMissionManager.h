#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Statics.h"

namespace gx {

// The single-player mission manager of a driving scene. This part holds the mission events: success
// and failure exclude each other, so whichever comes first wins for the rest of the scene.
class SPMissionManager : public Component {
public:
    static inline StaticInstance<SPMissionManager> Instance;

    static inline StaticEvent<> OnMissionStarted;
    static inline StaticEvent<> OnSuccessMission;
    static inline StaticEvent<> OnFailMission;

    void StartMission();
    void InvokeSuccess();
    void InvokeFail();

protected:
    void OnCreate() override;
    void OnDestroy() override;
};

}  // namespace gx
