#include "content/audio/SynthesizedClips.h"
#include "content/scenes/DealerUi.h"
#include "content/scenes/SceneKit.h"
#include "content/scenes/Scenes.h"
#include "game/vehicles/GX_SetFOVFromAnim.h"
#include "game/vehicles/GX_ShowroomCamera.h"
#include "game/widgets/ButtonAudio.h"
#include "game/widgets/PNOffSwitch.h"
#include "platform/audio/AudioListener.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"

namespace gx::content {
namespace {

// The showroom hall: a floor, the turntable the cars stand on, walls and lights.
void BuildHall(Engine& engine) {
    AddSun(engine, {50, 150, 0});
    AddSun(engine, {35, -40, 0}, {0.7f, 0.75f, 0.9f, 1}, 0.45f);
    GameObject* floor = AddBox(engine, "Showroom Floor", {0, -0.05f, 0}, {40, 0.1f, 40},
                               MakeMaterial("Floor", {0.22f, 0.23f, 0.27f, 1}));
    floor->AddComponent<BoxCollider>(Vector3{40, 0.1f, 40});
    AddBox(engine, "Turntable", {0, 0.01f, 0}, {7.5f, 0.04f, 7.5f},
           MakeMaterial("Turntable", {0.12f, 0.2f, 0.42f, 1}));
    MaterialPtr wall = MakeMaterial("Wall", {0.1f, 0.12f, 0.2f, 1});
    AddBox(engine, "Back Wall", {0, 8, 16}, {40, 16, 0.2f}, wall);
    AddBox(engine, "Left Wall", {-16, 8, 0}, {0.2f, 16, 40}, wall);
    AddBox(engine, "Right Wall", {16, 8, 0}, {0.2f, 16, 40}, wall);
    AddBox(engine, "Front Wall", {0, 8, -16}, {40, 16, 0.2f}, wall);
}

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
    BuildHall(engine);
    BuildCamera(engine);
    engine.CreateObject("PNOffSwitch")->AddComponent<PNOffSwitch>();  // the showroom's cars stream nothing
    engine.CreateObject("ButtonAudio")->AddComponent<ButtonAudio>()->audios =
        SynthesizedClips::LoadSoundEffects();
    BuildDealerUi(engine, SpawnPoint(engine, "DealerSpawnPoint"), SpawnPoint(engine, "GarageSpawnPoint"));
}

}  // namespace gx::content
