#include "content/world/StreetProps.h"

#include <cmath>
#include <string>

#include "content/world/BuildingKit.h"
#include "content/world/CityMesher.h"
#include "content/world/WorldKit.h"
#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody.h"

namespace gx::content {

namespace {

struct Part {
    Shape::Kind kind;
    Vector3 center, size;
    const char* material;
};

// What a light prop is made of, in its own space (+z towards the road, the sidewalk at y = 0).
struct PropDesign {
    const char* kind;
    float mass;
    Vector3 collider;  // a box standing on the sidewalk
    std::vector<Part> parts;
};

const std::vector<PropDesign>& Designs() {
    using K = Shape::Kind;
    static const std::vector<PropDesign> designs = {
        {"Bench",
         45,
         {1.8f, 0.9f, 0.6f},
         {{K::Box, {0, 0.45f, 0.02f}, {1.8f, 0.08f, 0.5f}, "Bench Wood"},
          {K::Box, {0, 0.78f, -0.22f}, {1.8f, 0.42f, 0.07f}, "Bench Wood"},
          {K::Box, {0, 0.21f, 0}, {1.5f, 0.42f, 0.36f}, "Metal"}}},
        {"Bin",
         15,
         {0.6f, 0.95f, 0.6f},
         {{K::Cylinder, {0, 0.45f, 0}, {0.58f, 0.9f, 0.58f}, "Bin"},
          {K::Cylinder, {0, 0.92f, 0}, {0.64f, 0.07f, 0.64f}, "Metal"}}},
        {"Hydrant",
         30,
         {0.45f, 0.8f, 0.45f},
         {{K::Cylinder, {0, 0.36f, 0}, {0.3f, 0.72f, 0.3f}, "Hydrant"},
          {K::Sphere, {0, 0.72f, 0}, {0.3f, 0.3f, 0.3f}, "Hydrant"},
          {K::Box, {0, 0.48f, 0}, {0.48f, 0.12f, 0.12f}, "Hydrant"}}},
        {"Sign",
         14,
         {0.7f, 2.5f, 0.2f},
         {{K::Cylinder, {0, 1.2f, 0}, {0.08f, 2.4f, 0.08f}, "Metal"},
          {K::Box, {0, 2.1f, 0.05f}, {0.7f, 0.7f, 0.05f}, "Sign Plate"}}},
        {"Cone",
         3,
         {0.45f, 0.72f, 0.45f},
         {{K::Box, {0, 0.03f, 0}, {0.45f, 0.06f, 0.45f}, "Cone"},
          {K::Cylinder, {0, 0.38f, 0}, {0.26f, 0.66f, 0.26f}, "Cone"}}},
    };
    return designs;
}

const PropDesign* DesignOf(const std::string& kind) {
    for (const PropDesign& d : Designs())
        if (kind == d.kind) return &d;
    return nullptr;
}

GameObject* LightProp(Engine& engine, const PropDesign& design, const CityPlan::Prop& prop,
                      MaterialLibrary& materials, Transform* parent) {
    GameObject* o = engine.CreateObject(design.kind, parent);
    o->SetLayer(kPropLayer);
    o->transform().SetLocalPosition(prop.base);
    o->transform().SetLocalRotation(Quaternion::Euler(0, prop.yaw, 0));
    for (const Part& part : design.parts) {
        auto* shape = o->AddComponent<Shape>(part.kind, part.size, materials.Get(part.material));
        shape->offset = part.center;
    }
    o->AddComponent<BoxCollider>(design.collider, Vector3{0, design.collider.y / 2, 0});
    auto* body = o->AddComponent<Rigidbody>(design.mass);
    body->SetDrag(0.4f);
    body->SetAngularDrag(0.6f);
    return o;
}

// A shelter at the back of the sidewalk: roof, back and side panes, a seat; solid for cars.
void BusStop(Engine& engine, const CityPlan::Prop& prop, CityMesher& mesher, Transform* parent) {
    const Quaternion turn = Quaternion::Euler(0, prop.yaw, 0);
    auto at = [&](Vector3 local) { return prop.base + turn * local; };
    mesher.Box("Metal", at({0, 2.55f, 0}), {4.2f, 0.12f, 1.7f}, prop.yaw);
    mesher.Box(kWindowDark, at({0, 1.3f, -0.75f}), {4, 2.4f, 0.06f}, prop.yaw);
    for (float side : {-1.f, 1.f}) {
        mesher.Box(kWindowDark, at({side * 2.0f, 1.3f, -0.1f}), {0.06f, 2.4f, 1.2f}, prop.yaw);
        mesher.Box("Metal", at({side * 2.05f, 1.3f, 0.8f}), {0.1f, 2.6f, 0.1f}, prop.yaw);
    }
    mesher.Box("Metal", at({0, 0.45f, -0.45f}), {3, 0.08f, 0.4f}, prop.yaw);
    mesher.Box("HQ Blue", at({1.9f, 2.85f, 0.85f}), {0.5f, 0.5f, 0.06f}, prop.yaw);
    GameObject* o = engine.CreateObject("Bus Stop", parent);
    o->transform().SetLocalPosition(prop.base);
    o->transform().SetLocalRotation(turn);
    AddStaticCollider(*o, {4.2f, 2.6f, 1.7f}, {0, 1.3f, 0});
}

}  // namespace

std::vector<GameObject*> BuildStreetProps(Engine& engine, const CityPlan& plan, MaterialLibrary& materials,
                                          CityMesher& mesher, Transform* parent) {
    if (LayerMask::LayerToName(kPropLayer).empty()) LayerMask::SetLayerName(kPropLayer, "Props");
    GameObject* holder = engine.CreateObject("Street Props", parent);
    std::vector<GameObject*> light;
    for (const CityPlan::Prop& prop : plan.props) {
        if (prop.kind == "BusStop")
            BusStop(engine, prop, mesher, &holder->transform());
        else if (const PropDesign* design = DesignOf(prop.kind))
            light.push_back(LightProp(engine, *design, prop, materials, &holder->transform()));
    }
    return light;
}

}  // namespace gx::content
