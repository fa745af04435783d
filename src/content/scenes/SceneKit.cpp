#include "content/scenes/SceneKit.h"

#include "game/flow/GX_QualitySettingsApplier.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Light.h"
#include "platform/engine/Shape.h"

namespace gx::content {

GameObject* AddMainCamera(Engine& engine, Vector3 position, Vector3 lookAt, float farClip) {
    GameObject* o = engine.CreateObject("Main Camera");
    o->SetTag("MainCamera");
    o->transform().SetPosition(position);
    o->transform().LookAt(lookAt);
    Camera* camera = o->AddComponent<Camera>();
    camera->farClipPlane = farClip;
    o->AddComponent<GX_QualitySettingsApplier>();  // the stored draw distance and volumes
    return o;
}

GameObject* AddSun(Engine& engine, Vector3 eulerDegrees, Color color, float intensity) {
    GameObject* o = engine.CreateObject("Sun");
    o->transform().SetRotation(Quaternion::Euler(eulerDegrees));
    Light* light = o->AddComponent<Light>();
    light->kind = Light::Kind::Directional;
    light->color = color;
    light->intensity = intensity;
    light->shadows = true;
    return o;
}

GameObject* AddBox(Engine& engine, const std::string& name, Vector3 center, Vector3 size,
                   MaterialPtr material, Transform* parent) {
    GameObject* o = engine.CreateObject(name, parent);
    // Local to `parent`, and so a world position when there is none. The box is visual; callers
    // add a collider themselves when it must be solid.
    o->transform().SetLocalPosition(center);
    o->AddComponent<Shape>(Shape::Kind::Box, size, std::move(material));
    return o;
}

MaterialPtr MakeMaterial(const std::string& name, Color color) {
    return std::make_shared<Material>(name, color);
}

}  // namespace gx::content
