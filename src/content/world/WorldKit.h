#pragma once

#include <map>
#include <string>

#include "platform/engine/Material.h"
#include "platform/engine/Math.h"
#include "platform/engine/Shape.h"

namespace gx {
class BoxCollider;
class Engine;
class GameObject;
class Transform;
}  // namespace gx

namespace gx::content {

// Layers the world uses besides the vehicles' (8).
inline constexpr int kGroundLayer = 10;

// The shared materials of a scene, made once per name so every shape of a kind shares one.
class MaterialLibrary {
public:
    MaterialLibrary();
    // The material of that name; an unknown name gets a plain grey one (and a log line).
    MaterialPtr Get(const std::string& name);
    void Set(const std::string& name, Color color);
    int count() const { return static_cast<int>(materials_.size()); }

private:
    std::map<std::string, MaterialPtr> materials_;
};

// A drawn primitive at `center` (local to `parent`), turned `yaw` degrees about the vertical.
GameObject* AddPiece(Engine& engine, const std::string& name, Shape::Kind kind, Vector3 center, Vector3 size,
                     MaterialPtr material, Transform* parent, float yaw = 0);
// A static box collider of `size` around `center` (local); round shapes get their bounding box.
BoxCollider* AddStaticCollider(GameObject& object, Vector3 size, Vector3 center = {});
// A trigger volume of `size` around the object's origin.
void AddTrigger(GameObject& object, Vector3 size, Vector3 center = {});
// Names the ground layer once per process state.
void NameWorldLayers();

}  // namespace gx::content
