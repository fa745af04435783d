#pragma once

#include <memory>
#include <string>

#include "platform/engine/Material.h"
#include "platform/engine/Math.h"
#include "platform/engine/Shape.h"

namespace gx {
class Engine;
class GameObject;
class Light;
}  // namespace gx

namespace gx::content {

// Small building blocks of the car templates. Every car gets its own materials, so that repainting or
// lighting up one car leaves the others as they are.

// An empty child at a local position, on the parent's layer.
GameObject* CarNode(Engine& engine, const std::string& name, GameObject& parent, Vector3 at = {});
// A child drawn as one primitive centred at `at` (local to the parent).
GameObject* CarPiece(Engine& engine, const std::string& name, GameObject& parent, Shape::Kind kind,
                     Vector3 at, Vector3 size, MaterialPtr material);
// A cylinder lying along the car (an exhaust pipe, a bar's end).
GameObject* CarPipe(Engine& engine, const std::string& name, GameObject& parent, Vector3 at, float diameter,
                    float length, MaterialPtr material);
MaterialPtr CarMaterial(const std::string& name, Color color, float smoothness = 0.3f);
// A lamp lens whose glow is switched by its emission: "_EMISSION" on, dark until something lights it.
MaterialPtr LensMaterial(const std::string& name, Color color);
// A point light that starts switched off by its object being inactive.
Light* AddFlare(Engine& engine, const std::string& name, GameObject& parent, Vector3 at, Color color,
                float range = 9);

}  // namespace gx::content
