#pragma once

#include "platform/engine/Component.h"

namespace gx {

// A trigger below the world: a player car that falls into it is put back, at rest, at the gameplay
// manager's first spawn point.
class GX_CheckOutOfBounds : public Component {
public:
    static constexpr const char* kPlayerTag = "Player";
    bool reposition = true;

protected:
    void OnTrigger(Collider& other) override;
};

}  // namespace gx
