/*
 * Creates the nodes, shapes, materials and lights that cars are assembled from. Pieces, pipes and
 * flares all go through CarNode, so each becomes a child of the given parent and takes over its
 * layer. The material builders return a new material on each call; pieces share one only when the
 * caller passes them the same pointer.
 */
#include "content/vehicles/CarKit.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Light.h"

namespace gx::content {

GameObject* CarNode(Engine& engine, const std::string& name, GameObject& parent, Vector3 at) {
    GameObject* o = engine.CreateObject(name, &parent.transform());
    o->SetLayer(parent.layer());
    o->transform().SetLocalPosition(at);
    return o;
}

GameObject* CarPiece(Engine& engine, const std::string& name, GameObject& parent, Shape::Kind kind,
                     Vector3 at, Vector3 size, MaterialPtr material) {
    GameObject* o = CarNode(engine, name, parent, at);
    o->AddComponent<Shape>(kind, size, std::move(material));
    return o;
}

GameObject* CarPipe(Engine& engine, const std::string& name, GameObject& parent, Vector3 at, float diameter,
                    float length, MaterialPtr material) {
    // The length goes into the y size because the cylinder stands along y until it is turned.
    GameObject* o = CarPiece(engine, name, parent, Shape::Kind::Cylinder, at, {diameter, length, diameter},
                             std::move(material));
    o->transform().SetLocalRotation(Quaternion::Euler(90, 0, 0));  // the cylinder's axis along the car
    return o;
}

MaterialPtr CarMaterial(const std::string& name, Color color, float smoothness) {
    auto m = std::make_shared<Material>(name, color);
    m->smoothness = smoothness;
    return m;
}

MaterialPtr LensMaterial(const std::string& name, Color color) {
    auto m = CarMaterial(name, color, 0.8f);
    m->EnableKeyword("_EMISSION");
    // With the keyword already on, black means dark, and lighting the lens takes only a change of
    // this colour.
    m->emissionColor = Color::Black();
    return m;
}

Light* AddFlare(Engine& engine, const std::string& name, GameObject& parent, Vector3 at, Color color,
                float range) {
    GameObject* o = CarNode(engine, name, parent, at);
    auto* light = o->AddComponent<Light>();
    light->kind = Light::Kind::Point;
    light->color = color;
    light->intensity = 2.5f;
    light->range = range;
    // The object is switched off, not the Light, so lighting it means activating
    // light->gameObject(), as Neon does.
    o->SetActive(false);
    return light;
}

}  // namespace gx::content
