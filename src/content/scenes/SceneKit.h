/*
 * Declares the helpers the scene builders use to place cameras, lights and boxes without repeating
 * the component set-up.
 */
#pragma once

#include <string>

#include "platform/engine/Material.h"
#include "platform/engine/Math.h"

namespace gx {
class Engine;
class GameObject;
class Transform;
}  // namespace gx

namespace gx::content {

// Small building blocks the scene builders share.
GameObject* AddMainCamera(Engine& engine, Vector3 position, Vector3 lookAt, float farClip = 1000);
GameObject* AddSun(Engine& engine, Vector3 eulerDegrees, Color color = {1, 0.96f, 0.9f, 1},
                   float intensity = 1.1f);
// `center` is relative to `parent`, and `size` is the full edge length, not half of it.
GameObject* AddBox(Engine& engine, const std::string& name, Vector3 center, Vector3 size,
                   MaterialPtr material, Transform* parent = nullptr);
MaterialPtr MakeMaterial(const std::string& name, Color color);

}  // namespace gx::content
