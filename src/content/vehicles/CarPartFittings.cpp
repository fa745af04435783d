#include "content/vehicles/CarPartFittings.h"

#include <memory>
#include <string>

#include "game/vehicles/GX_VehicleShadow.h"
#include "game/vehicles/GX_VehicleUpgrade_Bullbar.h"
#include "game/vehicles/GX_VehicleUpgrade_BullbarManager.h"
#include "game/vehicles/GX_VehicleUpgrade_Decal.h"
#include "game/vehicles/GX_VehicleUpgrade_DecalManager.h"
#include "game/vehicles/GX_VehicleUpgrade_Exhaust.h"
#include "game/vehicles/GX_VehicleUpgrade_ExhaustManager.h"
#include "game/vehicles/GX_VehicleUpgrade_ExternalLights.h"
#include "game/vehicles/GX_VehicleUpgrade_ExternalLightsManager.h"
#include "game/vehicles/GX_VehicleUpgrade_Neon.h"
#include "game/vehicles/GX_VehicleUpgrade_NeonManager.h"
#include "game/vehicles/GX_VehicleUpgrade_Siren.h"
#include "game/vehicles/GX_VehicleUpgrade_SirenManager.h"
#include "game/vehicles/GX_VehicleUpgrade_Spoiler.h"
#include "game/vehicles/GX_VehicleUpgrade_SpoilerManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Material.h"
#include "platform/engine/Shape.h"
#include "platform/engine/Transform.h"

namespace gx::content {
namespace {

bool StartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

GameObject* Child(GameObject& car, const char* name) {
    Transform* t = car.transform().Find(name);
    return t ? &t->gameObject() : nullptr;
}

// Adds `Part` to every direct child of the manager object `managerName`, then `Manager` to it.
template <class Manager, class Part, class Fit>
Manager* FitKind(GameObject& car, const char* managerName, Fit fit) {
    GameObject* holder = Child(car, managerName);
    if (!holder) return nullptr;
    for (int i = 0; i < holder->transform().childCount(); ++i)
        fit(*holder->transform().GetChild(i).gameObject().AddComponent<Part>());
    return holder->AddComponent<Manager>();
}

// The lenses ("Blue Lens N" / "Red Lens N") and flares ("Blue Flare N" / "Red Flare N") of a light part.
void FindLights(GX_VehicleUpgrade_PoliceLight& light) {
    light.gameObject().Visit(true, [&](GameObject& child) {
        const std::string& name = child.name();
        if (StartsWith(name, "Blue Lens ")) light.blueLights.emplace_back(child.GetComponent<Shape>());
        if (StartsWith(name, "Red Lens ")) light.redLights.emplace_back(child.GetComponent<Shape>());
        if (StartsWith(name, "Blue Flare ")) light.blueFlares.emplace_back(&child);
        if (StartsWith(name, "Red Flare ")) light.redFlares.emplace_back(&child);
        return true;
    });
    light.hasSeparateLights = true;
}

// Decal pictures, in shop order.
void FitDecals(GameObject& car) {
    GameObject* holder = Child(car, "Decals");
    if (!holder) return;
    for (int i = 0; i < holder->transform().childCount(); ++i)
        holder->transform().GetChild(i).gameObject().AddComponent<GX_VehicleUpgrade_Decal>();
    auto* manager = holder->AddComponent<GX_VehicleUpgrade_DecalManager>();
    if (holder->transform().childCount() > 0)
        if (Shape* first = holder->transform().GetChild(0).gameObject().GetComponent<Shape>())
            manager->nullMaterial = first->material;
    const std::pair<const char*, Color> pictures[] = {{"Decal Gold", {1, 0.78f, 0.1f, 1}},
                                                      {"Decal Flame", {0.95f, 0.25f, 0.05f, 1}},
                                                      {"Decal Star", {0.15f, 0.35f, 0.95f, 1}},
                                                      {"Decal White", {0.96f, 0.96f, 0.96f, 1}}};
    for (const auto& [name, color] : pictures) {
        auto m = std::make_shared<Material>(name, color);
        m->opaque = true;
        manager->materials.push_back(m);
    }
}

// A soft dark patch under the car, for when the renderer draws no shadows.
void FitShadow(GameObject& car) {
    Engine& engine = car.engine();
    GameObject* shadow = engine.CreateObject("Shadow", &car.transform());
    auto m = std::make_shared<Material>("Car Shadow", Color{0, 0, 0, 0.45f});
    Vector3 size{2, 0, 4.4f};
    if (Transform* body = car.transform().Find("Body"))
        if (Shape* s = body->gameObject().GetComponent<Shape>())
            size = {s->size.x * 1.1f, 0, s->size.z * 1.05f};
    auto* plane = shadow->AddComponent<Shape>(Shape::Kind::Plane, Vector3{size.x, 1, size.z}, m);
    plane->castShadows = false;
    // Our wheel mounts sit a little more than twice the suspension travel above the ground.
    auto* follower = shadow->AddComponent<GX_VehicleShadow>();
    follower->drop = 0.1f;
    follower->pitch = 0;  // the plane lies flat already
}

}  // namespace

void FitPartComponents(GameObject& car) {
    FitKind<GX_VehicleUpgrade_SpoilerManager, GX_VehicleUpgrade_Spoiler>(
        car, "Spoilers", [](GX_VehicleUpgrade_Spoiler& s) {
            s.bodyRenderer = s.gameObject().GetComponentInChildren<Shape>(true);
            s.index = 0;  // painted in the body colour
        });
    FitKind<GX_VehicleUpgrade_NeonManager, GX_VehicleUpgrade_Neon>(car, "Neon",
                                                                   [](GX_VehicleUpgrade_Neon&) {});
    if (auto* exhausts = FitKind<GX_VehicleUpgrade_ExhaustManager, GX_VehicleUpgrade_Exhaust>(
            car, "Exhausts", [](GX_VehicleUpgrade_Exhaust&) {}))
        if (GameObject* stock = Child(car, "Stock Exhaust")) exhausts->originalExhausts.emplace_back(stock);
    FitDecals(car);
    FitKind<GX_VehicleUpgrade_SirenManager, GX_VehicleUpgrade_Siren>(
        car, "Sirens", [](GX_VehicleUpgrade_Siren& s) { FindLights(s); });
    FitKind<GX_VehicleUpgrade_ExternalLightsManager, GX_VehicleUpgrade_ExternalLights>(
        car, "ExternalLights", [](GX_VehicleUpgrade_ExternalLights& l) { FindLights(l); });
    FitShadow(car);
    FitKind<GX_VehicleUpgrade_BullbarManager, GX_VehicleUpgrade_Bullbar>(
        car, "Bullbars", [](GX_VehicleUpgrade_Bullbar& b) {
            FindLights(b);
            b.hasLights = !b.blueLights.empty() || !b.redLights.empty();
        });
}

}  // namespace gx::content
