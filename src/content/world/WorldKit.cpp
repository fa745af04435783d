#include "content/world/WorldKit.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/traffic/TrafficCar.h"

namespace gx::content {

namespace {

struct Swatch {
    const char* name;
    Color color;
};

// Everything but the building colours, which come from the layout.
constexpr Swatch kSwatches[] = {
    {"Grass", {0.30f, 0.50f, 0.26f, 1}},
    {"Asphalt", {0.17f, 0.17f, 0.19f, 1}},
    {"Road Marking", {0.92f, 0.88f, 0.62f, 1}},
    {"Sidewalk", {0.66f, 0.65f, 0.62f, 1}},
    {"Concrete", {0.60f, 0.59f, 0.56f, 1}},
    {"Roof", {0.25f, 0.25f, 0.27f, 1}},
    {"HQ White", {0.90f, 0.91f, 0.93f, 1}},
    {"HQ Blue", {0.10f, 0.22f, 0.55f, 1}},
    {"Beacon Red", {0.95f, 0.10f, 0.10f, 1}},
    {"Beacon Blue", {0.10f, 0.30f, 1.00f, 1}},
    {"Metal", {0.45f, 0.47f, 0.50f, 1}},
    {"Path", {0.78f, 0.70f, 0.52f, 1}},
    {"Water", {0.18f, 0.40f, 0.62f, 1}},
    {"Pitch", {0.22f, 0.58f, 0.25f, 1}},
    {"Stand", {0.70f, 0.20f, 0.18f, 1}},
    {"Floodlight", {0.95f, 0.95f, 0.85f, 1}},
    {"Tower", {0.82f, 0.82f, 0.84f, 1}},
    {"Tower Glass", {0.35f, 0.55f, 0.70f, 1}},
    {"Bark", {0.36f, 0.25f, 0.16f, 1}},
    {"Leaves", {0.20f, 0.42f, 0.18f, 1}},
    {"Lamp Post", {0.28f, 0.30f, 0.32f, 1}},
    {"Line Paint", {0.95f, 0.95f, 0.95f, 1}},
    {"Cone", {1.00f, 0.45f, 0.05f, 1}},
    {"Bay Highlight", {0.20f, 0.85f, 0.35f, 0.35f}},
    {"Car Body", {0.80f, 0.80f, 0.80f, 1}},
    {"Car Glass", {0.15f, 0.20f, 0.25f, 1}},
    {"Tyre", {0.08f, 0.08f, 0.08f, 1}},
    {"Wall", {0.58f, 0.56f, 0.53f, 1}},
    {"Road Marking White", {0.93f, 0.93f, 0.90f, 1}},
    {"Window", {0.20f, 0.25f, 0.31f, 1}},
    {"Window Lit Evening", {0.20f, 0.25f, 0.31f, 1}},
    {"Window Lit Night", {0.20f, 0.25f, 0.31f, 1}},
    {"Trim", {0.14f, 0.14f, 0.15f, 1}},
    {"Awning 0", {0.70f, 0.16f, 0.14f, 1}},
    {"Awning 1", {0.12f, 0.42f, 0.28f, 1}},
    {"Tank", {0.46f, 0.34f, 0.24f, 1}},
    {"Stand Top", {0.85f, 0.85f, 0.88f, 1}},
    {"HQ Sign", {0.97f, 0.97f, 1.00f, 1}},
    {"Signal Red X", {0.35f, 0.05f, 0.05f, 1}},
    {"Signal Amber X", {0.40f, 0.28f, 0.05f, 1}},
    {"Signal Green X", {0.05f, 0.30f, 0.10f, 1}},
    {"Signal Red Z", {0.35f, 0.05f, 0.05f, 1}},
    {"Signal Amber Z", {0.40f, 0.28f, 0.05f, 1}},
    {"Signal Green Z", {0.05f, 0.30f, 0.10f, 1}},
    {"Bench Wood", {0.52f, 0.34f, 0.18f, 1}},
    {"Bin", {0.16f, 0.36f, 0.20f, 1}},
    {"Hydrant", {0.80f, 0.10f, 0.08f, 1}},
    {"Sign Plate", {0.12f, 0.30f, 0.70f, 1}},
};

// Lit things: their emission is what the keyword switches on.
struct Glow {
    const char* name;
    Color emission;
    bool on;
};
constexpr Glow kGlows[] = {
    {"Beacon Red", {0.95f, 0.10f, 0.10f, 1}, true},
    {"Beacon Blue", {0.10f, 0.30f, 1.00f, 1}, true},
    {"Floodlight", {0.95f, 0.95f, 0.85f, 1}, true},
    {"HQ Sign", {0.85f, 0.90f, 1.00f, 1}, true},
    {"Window Lit Evening", {0.95f, 0.78f, 0.46f, 1}, false},
    {"Window Lit Night", {0.90f, 0.82f, 0.60f, 1}, false},
    {"Signal Red X", {1.0f, 0.12f, 0.08f, 1}, false},
    {"Signal Amber X", {1.0f, 0.65f, 0.1f, 1}, false},
    {"Signal Green X", {0.2f, 1.0f, 0.35f, 1}, false},
    {"Signal Red Z", {1.0f, 0.12f, 0.08f, 1}, false},
    {"Signal Amber Z", {1.0f, 0.65f, 0.1f, 1}, false},
    {"Signal Green Z", {0.2f, 1.0f, 0.35f, 1}, false},
};

}  // namespace

MaterialLibrary::MaterialLibrary() {
    for (const Swatch& s : kSwatches) Set(s.name, s.color);
    for (const Glow& g : kGlows) {
        MaterialPtr m = Get(g.name);
        m->emissionColor = g.emission;
        if (g.on) m->EnableKeyword("_EMISSION");
    }
    for (const char* glass : {"Window", "Window Lit Evening", "Window Lit Night"})
        Get(glass)->smoothness = 0.85f;
}

MaterialPtr MaterialLibrary::Get(const std::string& name) {
    if (auto it = materials_.find(name); it != materials_.end()) return it->second;
    Log::Warning("world: no material \"", name, "\"; using plain grey");
    auto m = std::make_shared<Material>(name, Color{0.5f, 0.5f, 0.5f, 1});
    // Storing the grey material makes the warning appear once per name and lets later callers
    // share it.
    materials_[name] = m;
    return m;
}

void MaterialLibrary::Set(const std::string& name, Color color) {
    // Puts a new material under the name and leaves the old one unchanged, so whoever still holds
    // the old pointer keeps the old colour.
    materials_[name] = std::make_shared<Material>(name, color);
}

GameObject* AddPiece(Engine& engine, const std::string& name, Shape::Kind kind, Vector3 center, Vector3 size,
                     MaterialPtr material, Transform* parent, float yaw) {
    GameObject* o = engine.CreateObject(name, parent);
    o->transform().SetLocalPosition(center);
    if (yaw != 0) o->transform().SetLocalRotation(Quaternion::Euler(0, yaw, 0));
    o->AddComponent<Shape>(kind, size, std::move(material));
    return o;
}

BoxCollider* AddStaticCollider(GameObject& object, Vector3 size, Vector3 center) {
    return object.AddComponent<BoxCollider>(size, center);
}

void AddTrigger(GameObject& object, Vector3 size, Vector3 center) {
    object.AddComponent<BoxCollider>(size, center)->SetTrigger(true);
}

void NameWorldLayers() {
    // A layer that already has a name keeps it, so repeated calls change nothing.
    if (LayerMask::LayerToName(kGroundLayer).empty()) LayerMask::SetLayerName(kGroundLayer, "Ground");
    if (LayerMask::LayerToName(TrafficCar::kTrafficLayer).empty())
        LayerMask::SetLayerName(TrafficCar::kTrafficLayer, "Traffic");
}

}  // namespace gx::content
