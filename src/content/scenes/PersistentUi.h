#pragma once

namespace gx {
class Engine;
class GameObject;
}  // namespace gx

namespace gx::content {

// The loading screen (on the scene loader's object) and the two toasts: they outlive scene loads.
void BuildPersistentUi(Engine& engine, GameObject& carrier);

}  // namespace gx::content
