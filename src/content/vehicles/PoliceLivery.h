#pragma once

#include "content/vehicles/CarBodies.h"
#include "content/vehicles/CarTemplates.h"

namespace gx {
class Engine;
class GameObject;
}  // namespace gx

namespace gx::content {

// The body paint of a livery: what the car's "Body" material starts as.
Color BodyColor(const CarLivery& livery);

// Dresses a built car as a patrol car on its drawn `shape`: door panels and roof of the two-tone scheme
// or side stripes, "POLICE" on both doors and (when the livery has one) the push bar. Everything is
// drawn only; the body collider stays the one box the car was built with.
void AddPoliceLivery(Engine& engine, GameObject& car, const VehicleDesign& design, const CarLivery& livery,
                     const CarBodyShape& shape);

}  // namespace gx::content
