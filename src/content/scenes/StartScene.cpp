#include "content/scenes/CarSelectUi.h"
#include "content/scenes/LobbyUi.h"
#include "content/scenes/MainMenuUi.h"
#include "content/scenes/PersistentUi.h"
#include "content/scenes/SceneKit.h"
#include "content/scenes/Scenes.h"
#include "game/flow/GX_SoundtrackManager.h"
#include "game/flow/PersistentCarrier.h"
#include "game/widgets/PNOffSwitch.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"

namespace gx::content {
namespace {

// The floor the menu's cars stand on, framed by a fixed camera that leaves the left of the screen to
// the home panel. Returns the cars' spawn point.
GameObject* BuildShowroomStage(Engine& engine) {
    AddMainCamera(engine, {-2.9f, 1.9f, -7.0f}, {-1.6f, 0.7f, 0}, 200);
    AddSun(engine, {50, -30, 0});
    GameObject* floor = AddBox(engine, "Showroom Floor", {0, -0.05f, 0}, {40, 0.1f, 40},
                               MakeMaterial("Floor", {0.16f, 0.18f, 0.24f, 1}));
    floor->AddComponent<BoxCollider>(Vector3{40, 0.1f, 40});
    AddBox(engine, "Turntable", {0, 0.01f, 0}, {7, 0.02f, 7},
           MakeMaterial("Turntable", {0.14f, 0.2f, 0.4f, 1}));
    AddBox(engine, "Backdrop", {0, 10, 14}, {120, 24, 0.2f},
           MakeMaterial("Backdrop", {0.09f, 0.12f, 0.22f, 1}));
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
