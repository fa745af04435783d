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
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Light.h"
#include "platform/engine/Shape.h"
#include "platform/physics/BoxCollider.h"

namespace gx::content {
namespace {

MaterialPtr Glowing(const std::string& name, Color color, float glow) {
    MaterialPtr m = MakeMaterial(name, color);
    m->emissionColor = {color.r * glow, color.g * glow, color.b * glow, 1};
    m->EnableKeyword("_EMISSION");
    return m;
}

GameObject* AddLight(Engine& engine, const std::string& name, Light::Kind kind, Vector3 position,
                     Vector3 lookAt, Color color, float intensity, float range, float spotAngle = 60) {
    GameObject* o = engine.CreateObject(name);
    o->transform().SetPosition(position);
    o->transform().LookAt(lookAt);
    auto* light = o->AddComponent<Light>();
    light->kind = kind;
    light->color = color;
    light->intensity = intensity;
    light->range = range;
    light->spotAngle = spotAngle;
    return o;
}

// The showroom the menu's cars stand in: a polished floor, walls with light panels and the force's
// blue and red stripes, a turntable ringed with light, and key, fill and rim lights on the car. The
// fixed camera leaves the left of the screen to the home panel. Returns the cars' spawn point.
GameObject* BuildShowroomStage(Engine& engine) {
    GameObject* camera = AddMainCamera(engine, {-2.8f, 1.6f, -6.4f}, {-1.5f, 0.7f, 0}, 200);
    camera->GetComponent<Camera>()->backgroundColor = {0.05f, 0.06f, 0.1f,
                                                       1};  // a dim hall: the lamps light it
    AddSun(engine, {60, -35, 0}, {0.75f, 0.8f, 1}, 0.45f);  // the skylight, for the car's shadow

    MaterialPtr floorLook = MakeMaterial("Floor", {0.2f, 0.22f, 0.27f, 1});
    floorLook->smoothness = 0.85f;
    GameObject* floor = AddBox(engine, "Showroom Floor", {0, -0.05f, 0}, {40, 0.1f, 40}, floorLook);
    floor->AddComponent<BoxCollider>(Vector3{40, 0.1f, 40});
    MaterialPtr wall = MakeMaterial("Wall", {0.16f, 0.18f, 0.24f, 1});
    AddBox(engine, "Back Wall", {0, 4, 9}, {34, 8, 0.3f}, wall);
    AddBox(engine, "Side Wall", {11, 4, 0}, {0.3f, 8, 34}, wall);
    AddBox(engine, "Left Wall", {-15, 4, 0}, {0.3f, 8, 34}, wall);
    MaterialPtr panel = Glowing("Light Panel", {0.8f, 0.85f, 0.95f, 1}, 0.45f);
    for (float x : {-7.5f, -2.5f, 2.5f, 7.5f})
        AddBox(engine, "Light Panel", {x, 4.6f, 8.8f}, {0.9f, 4, 0.1f}, panel);
    for (float z : {-4.f, 2.f}) AddBox(engine, "Light Panel", {10.8f, 4.6f, z}, {0.1f, 4, 0.9f}, panel);
    AddBox(engine, "Blue Stripe", {0, 1.3f, 8.8f}, {34, 0.25f, 0.1f},
           Glowing("Blue Stripe", {0.15f, 0.4f, 1, 1}, 1));
    AddBox(engine, "Red Stripe", {0, 0.95f, 8.8f}, {34, 0.12f, 0.1f},
           Glowing("Red Stripe", {1, 0.15f, 0.12f, 1}, 1));
    AddBox(engine, "Skirting Light", {10.8f, 0.08f, 0}, {0.1f, 0.08f, 34},
           Glowing("Skirting", {0.15f, 0.4f, 1, 1}, 1));

    MaterialPtr table = MakeMaterial("Turntable", {0.28f, 0.3f, 0.36f, 1});
    table->smoothness = 0.9f;
    GameObject* ring = engine.CreateObject("Turntable Ring");
    ring->transform().SetPosition({0, 0.015f, 0});
    ring->AddComponent<Shape>(Shape::Kind::Cylinder, Vector3{7.4f, 0.03f, 7.4f},
                              Glowing("Turntable Ring", {0.2f, 0.5f, 1, 1}, 1.2f));
    GameObject* top = engine.CreateObject("Turntable");
    top->transform().SetPosition({0, 0.02f, 0});
    top->AddComponent<Shape>(Shape::Kind::Cylinder, Vector3{7, 0.04f, 7}, table);

    // Key light from the front left, a cooler fill from the right, a blue rim from behind, and the
    // back wall washed from above.
    AddLight(engine, "Key Light", Light::Kind::Spot, {-4, 6, -4}, {0, 0.5f, 0}, {1, 0.96f, 0.88f, 1}, 1.8f,
             16, 55);
    AddLight(engine, "Fill Light", Light::Kind::Spot, {5, 4.5f, -4}, {0, 0.6f, 0}, {0.8f, 0.88f, 1, 1}, 0.9f,
             14, 60);
    AddLight(engine, "Rim Light", Light::Kind::Point, {0, 3.5f, 5}, {0, 0, 0}, {0.45f, 0.6f, 1, 1}, 1.2f, 9);
    for (float x : {-6.f, 6.f})
        AddLight(engine, "Wall Light", Light::Kind::Point, {x, 6.5f, 7.5f}, {x, 0, 9}, {0.9f, 0.92f, 1, 1},
                 0.8f, 8);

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
