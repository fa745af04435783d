#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

namespace gx {

// A volume under a course: the local car falling into it is put back at its respawn place. Then
// OnPlayerFell is raised, the point where a full-screen advert is shown after a fall.
class ParkourDeadZone : public Component {
public:
    static inline StaticEvent<> OnPlayerFell;

protected:
    void OnTrigger(Collider& other) override;
};

}  // namespace gx
