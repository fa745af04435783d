#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace gx {

class Button;

// The HUD's respawn control (its button, or the respawn key): puts the local car back at its respawn
// place, then rests for a while so that it cannot be pressed again at once.
class RespawnButton : public Component {
public:
    static constexpr float kCoolDownSeconds = 5;

    Ref<Button> button;  // the one on this object when empty

    void RespawnPlayer();

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    Routine CoolDown();
};

}  // namespace gx
