#pragma once

#include <string>

#include "platform/engine/Math.h"

namespace gx {

class Component;
class Shape;

// What the body paint and the paintable spoilers share: the colour rules and the stored colour.
namespace paint {

// Below this squared length a colour, or the difference of two, counts as nothing.
inline constexpr float kEpsilon = 1e-10f;

// (0, 0, 0, 0) and anything as short: no colour was chosen.
inline bool IsEmpty(Color c) { return c.SqrMagnitude() < kEpsilon; }
inline bool Same(Color a, Color b) { return (a - b).SqrMagnitude() < kEpsilon; }

// The name of the car `part` belongs to: the object of its VehicleController, else its root.
std::string CarNameOf(const Component& part);

// The car's stored body colour; (0, 0, 0, 0) when none is stored.
Color StoredBodyColor(const std::string& carName);
// Stores the body colour; with `marker` also the bought-colour flag of this exact colour.
void StoreBodyColor(const std::string& carName, Color color, bool marker);

// Colours material slot `index` of `renderer` and keeps it drawn solid. A shape has one slot, 0;
// false (nothing changed) for any other index or a shape without a material.
bool SetSlotColor(Shape& renderer, int index, Color color);

}  // namespace paint
}  // namespace gx
