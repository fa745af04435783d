#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/MeshData.h"

namespace gx {
class Engine;
class GameObject;
}  // namespace gx

namespace gx::content {

// The selectable wheel models, numbered as their prefabs "Wheels/Wheel_<n>".
enum class WheelModel { FiveSpoke = 1, SteelHubcap, MultiSpoke, DeepDish, OffRoad, Chrome };
inline constexpr int kWheelModels = 6;

// The rim of model `n` (1..6) for a tyre of radius 1 and width 1 whose axle is the x axis: its face
// stands just outside x = 0.5. A shape scales it by {width, radius, radius}.
MeshData BuildRimMesh(int n);
// The rim's paint: silver, steel, gunmetal, polished, black, chrome.
Color RimColor(int n);

// Makes `model` (a wheel model the controller poses) a tyre of `radius` and `width` with rim `n`
// facing outwards on the car's `left` or right side: children "Tyre" (a cylinder, the first one a
// wheel swap measures) and "Rim" (the shared rim mesh).
void FitWheelModel(Engine& engine, GameObject& model, int n, float radius, float width, bool left);

// Registers the prefabs "Wheels/Wheel_1" .. "Wheels/Wheel_6". A copy sizes itself on its first frame to
// the wheel collider that draws it, and faces its rim out on that wheel's side.
void RegisterWheelModels();

// On a wheel prefab: fits the model to the wheel of the car that it stands for.
class WheelModelFit : public Component {
public:
    int model = 1;
    void OnFirstFrame() override;
};

}  // namespace gx::content
