#include "content/scenes/LobbyUi.h"
#include "content/scenes/PersistentUi.h"
#include "content/scenes/SceneKit.h"
#include "content/scenes/Scenes.h"
#include "game/flow/PersistentCarrier.h"
#include "platform/engine/Engine.h"

namespace gx::content {

void BuildStartScene(Engine& engine) {
    // The objects that outlive this scene: each destroys itself when a later load of "Start" brings
    // a second copy.
    GameObject* carrier = engine.CreateObject("PersistentCarrier");
    carrier->AddComponent<PersistentCarrier>();
    BuildPersistentUi(engine, *carrier);

    AddMainCamera(engine, {0, 2, -6}, {0, 1, 0});
    AddSun(engine, {50, -30, 0});
    BuildStartMenu(engine);
    BuildLobby(engine);
}

}  // namespace gx::content
