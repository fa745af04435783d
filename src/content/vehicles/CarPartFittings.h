#pragma once

namespace gx {
class GameObject;
}  // namespace gx

namespace gx::content {

// Puts the part managers, the parts and their shop-facing behaviour on the part objects that
// AddCarParts built (found by name; a missing one is skipped).
void FitPartComponents(GameObject& car);

}  // namespace gx::content
