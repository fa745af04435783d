#include "content/audio/SynthesizedClips.h"
#include "content/scenes/DealerUi.h"
#include "content/scenes/SceneKit.h"
#include "content/scenes/Scenes.h"
#include "content/scenes/ShowroomHall.h"
#include "game/vehicles/GX_SetFOVFromAnim.h"
#include "game/vehicles/GX_ShowroomCamera.h"
#include "game/widgets/ButtonAudio.h"
#include "game/widgets/PNOffSwitch.h"
#include "platform/audio/AudioListener.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"

namespace gx::content {
namespace {

GameObject* SpawnPoint(Engine& engine, const std::string& name) {
    GameObject* point = engine.CreateObject(name);
    point->transform().SetPosition({0, 0.3f, 0});
    return point;  // facing +z: the garage's close-ups are framed for a car standing this way
}

// The camera circles the car on the turntable; its rig's own camera sets the field of view, so an
// animation of the rig zooms the view.
void BuildCamera(Engine& engine) {
    GameObject* target = engine.CreateObject("CameraTarget");
    target->transform().SetPosition({0, 0.8f, 0});
    GameObject* rig = engine.CreateObject("CameraRig");
    Camera* rigCamera = rig->AddComponent<Camera>();
    rigCamera->SetEnabled(false);  // it only carries the animated field of view
    rigCamera->fieldOfView = 50;
    GameObject* camera = AddMainCamera(engine, {0, 2, -7}, {0, 0.8f, 0}, 120);
    BuildShowroomHall(engine, *camera->GetComponent<Camera>());
    camera->transform().SetParent(&rig->transform());
    camera->AddComponent<AudioListener>();
    rig->AddComponent<GX_SetFOVFromAnim>()->targetCamera = camera->GetComponent<Camera>();
    auto* orbit = camera->AddComponent<GX_ShowroomCamera>();
    orbit->target = target;
    orbit->distance = 9;
    orbit->orbitX = 150;  // from the front left
    orbit->orbitY = 15;
}

}  // namespace

void BuildDealerScene(Engine& engine) {
    BuildCamera(engine);
    engine.CreateObject("PNOffSwitch")->AddComponent<PNOffSwitch>();  // the showroom's cars stream nothing
    engine.CreateObject("ButtonAudio")->AddComponent<ButtonAudio>()->audios =
        SynthesizedClips::LoadSoundEffects();
    BuildDealerUi(engine, SpawnPoint(engine, "DealerSpawnPoint"), SpawnPoint(engine, "GarageSpawnPoint"));
}

}  // namespace gx::content
