#pragma once

#include <vector>

#include "content/world/CityPlan.h"

namespace gx {
class Engine;
class GameObject;
class Transform;
}  // namespace gx

namespace gx::content {

class CityMesher;
class MaterialLibrary;

// The layer of the street furniture a car can knock over.
inline constexpr int kPropLayer = 11;

// Makes the plan's street furniture under `parent`: benches, bins, hydrants, signs and cones as light
// dynamic bodies (untagged, so knocking one over is no crash into a building), bus stop shelters as
// static pieces merged into the chunk meshes. Trees are the builder's. Returns the light props.
std::vector<GameObject*> BuildStreetProps(Engine& engine, const CityPlan& plan, MaterialLibrary& materials,
                                          CityMesher& mesher, Transform* parent);

}  // namespace gx::content
