#include "game/missions/RespawnButton.h"

#include "game/missions/ParkourRespawnManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Platform.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"

namespace gx {

void RespawnButton::OnCreate() {
    if (!button) button = GetComponent<Button>();
}

void RespawnButton::OnFrame() {
    if (engine().platform().input().GetActionDown(Action::Respawn)) RespawnPlayer();
}

void RespawnButton::RespawnPlayer() {
    ParkourRespawnManager* respawn = ParkourRespawnManager::Find(engine());
    if (!respawn) return;
    Button* b = button.get();
    if (b && !b->interactable) return;  // still resting from the last press
    respawn->RespawnPlayer();
    if (b) {
        b->interactable = false;
        StartRoutine(CoolDown());
    }
}

Routine RespawnButton::CoolDown() {
    co_await WaitSeconds(kCoolDownSeconds);
    if (Button* b = button.get()) b->interactable = true;
}

}  // namespace gx
