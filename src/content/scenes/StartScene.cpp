#include "content/scenes/CarSelectUi.h"
#include "content/scenes/LobbyUi.h"
#include "content/scenes/MainMenuUi.h"
#include "content/scenes/PersistentUi.h"
#include "content/scenes/SceneKit.h"
#include "content/scenes/Scenes.h"
#include "content/scenes/ShowroomHall.h"
#include "game/flow/GX_SoundtrackManager.h"
#include "game/flow/PersistentCarrier.h"
#include "game/widgets/PNOffSwitch.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"

namespace gx::content {
namespace {

// The showroom hall with the fixed camera that leaves the left of the screen to the home panel.
// Returns the cars' spawn point.
GameObject* BuildShowroomStage(Engine& engine) {
    GameObject* camera = AddMainCamera(engine, {-2.8f, 1.6f, -6.4f}, {-1.5f, 0.7f, 0}, 200);
    BuildShowroomHall(engine, *camera->GetComponent<Camera>());
    GameObject* spawn = engine.CreateObject("ShowroomSpawnPoint");
    spawn->transform().SetPosition({0, 0.3f, 0});
    spawn->transform().SetRotation(Quaternion::Euler(0, 160, 0));
    return spawn;
}

}  // namespace

void BuildStartScene(Engine& engine) {
    // The objects that outlive this scene: each destroys itself when a later load of "Start" brings
    // a second copy.
    GameObject* carrier = engine.CreateObject("PersistentCarrier");
    carrier->AddComponent<PersistentCarrier>();
    BuildPersistentUi(engine, *carrier);
    GameObject* music = engine.CreateObject("Soundtrack");
    auto* source = music->AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->outputAudioMixerGroup = "Music";
    music->AddComponent<GX_SoundtrackManager>();

    GameObject* spawn = BuildShowroomStage(engine);
    engine.CreateObject("PNOffSwitch")->AddComponent<PNOffSwitch>();  // the showroom's cars stream nothing
    GameObject* lobby = BuildLobby(engine);
    BuildMainMenu(engine, spawn, lobby, BuildCarSelect(engine, spawn, lobby));
}

}  // namespace gx::content
