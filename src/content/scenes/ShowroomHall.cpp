#include "content/scenes/ShowroomHall.h"

#include <cmath>
#include <string>

#include "content/scenes/SceneKit.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Light.h"
#include "platform/engine/Shape.h"
#include "platform/physics/BoxCollider.h"

namespace gx::content {
namespace {

constexpr float kHalf = 12;  // the walls stand this far from the turntable
constexpr float kHeight = 8;

MaterialPtr Glowing(const std::string& name, Color color, float glow) {
    MaterialPtr m = MakeMaterial(name, color);
    m->emissionColor = {color.r * glow, color.g * glow, color.b * glow, 1};
    m->EnableKeyword("_EMISSION");
    return m;
}

void AddLight(Engine& engine, const std::string& name, Light::Kind kind, Vector3 position, Vector3 lookAt,
              Color color, float intensity, float range, float spotAngle = 60) {
    GameObject* o = engine.CreateObject(name);
    o->transform().SetPosition(position);
    o->transform().LookAt(lookAt);
    auto* light = o->AddComponent<Light>();
    light->kind = kind;
    light->color = color;
    light->intensity = intensity;
    light->range = range;
    light->spotAngle = spotAngle;
}

// One wall facing the turntable, `along` its length and `out` from the hall's middle, dressed with
// light panels, the stripes and a glowing skirting.
void AddWall(Engine& engine, const std::string& name, Vector3 out, Vector3 along, const MaterialPtr& wall,
             const MaterialPtr& panel, const MaterialPtr& blue, const MaterialPtr& red) {
    auto box = [&](const std::string& part, float inset, float y, float length, float height, float offset,
                   const MaterialPtr& look) {
        Vector3 centre = out * (kHalf - inset) + along * offset + Vector3{0, y, 0};
        Vector3 size =
            along * length + Vector3{0, height, 0} + Vector3{std::fabs(out.x), 0, std::fabs(out.z)} * 0.1f;
        AddBox(engine, name + " " + part, centre, size, look);
    };
    box("Wall", -0.05f, kHeight / 2, 2 * kHalf + 0.3f, kHeight, 0, wall);
    for (float offset : {-7.5f, -2.5f, 2.5f, 7.5f}) box("Light Panel", 0.05f, 4.6f, 0.9f, 4, offset, panel);
    box("Blue Stripe", 0.05f, 1.3f, 2 * kHalf, 0.25f, 0, blue);
    box("Red Stripe", 0.05f, 0.95f, 2 * kHalf, 0.12f, 0, red);
    box("Skirting", 0.05f, 0.08f, 2 * kHalf, 0.08f, 0, blue);
}

}  // namespace

void BuildShowroomHall(Engine& engine, Camera& camera) {
    camera.backgroundColor = {0.05f, 0.06f, 0.1f, 1};       // a dim hall: its lamps light it
    AddSun(engine, {60, -35, 0}, {0.75f, 0.8f, 1}, 0.45f);  // the skylight, for the car's shadow

    MaterialPtr floorLook = MakeMaterial("Floor", {0.2f, 0.22f, 0.27f, 1});
    floorLook->smoothness = 0.85f;
    GameObject* floor =
        AddBox(engine, "Showroom Floor", {0, -0.05f, 0}, {2 * kHalf, 0.1f, 2 * kHalf}, floorLook);
    floor->AddComponent<BoxCollider>(Vector3{2 * kHalf, 0.1f, 2 * kHalf});
    MaterialPtr wall = MakeMaterial("Wall", {0.16f, 0.18f, 0.24f, 1});
    MaterialPtr panel = Glowing("Light Panel", {0.8f, 0.85f, 0.95f, 1}, 0.45f);
    MaterialPtr blue = Glowing("Blue Stripe", {0.15f, 0.4f, 1, 1}, 1);
    MaterialPtr red = Glowing("Red Stripe", {1, 0.15f, 0.12f, 1}, 1);
    AddWall(engine, "Back", {0, 0, 1}, {1, 0, 0}, wall, panel, blue, red);
    AddWall(engine, "Front", {0, 0, -1}, {1, 0, 0}, wall, panel, blue, red);
    AddWall(engine, "Right", {1, 0, 0}, {0, 0, 1}, wall, panel, blue, red);
    AddWall(engine, "Left", {-1, 0, 0}, {0, 0, 1}, wall, panel, blue, red);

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
             14);
    AddLight(engine, "Rim Light", Light::Kind::Point, {0, 3.5f, 5}, {0, 0, 0}, {0.45f, 0.6f, 1, 1}, 1.2f, 9);
    for (float x : {-6.f, 6.f})
        AddLight(engine, "Wall Light", Light::Kind::Point, {x, 6.5f, kHalf - 1.5f}, {x, 0, kHalf},
                 {0.9f, 0.92f, 1, 1}, 0.8f, 8);
}

}  // namespace gx::content
