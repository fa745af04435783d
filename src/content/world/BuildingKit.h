#pragma once

#include "content/world/CityPlan.h"

namespace gx::content {

class CityMesher;

// The window materials: plain glass, and two sets lit at night in different hours.
inline constexpr const char* kWindowDark = "Window";
inline constexpr const char* kWindowEvening = "Window Lit Evening";
inline constexpr const char* kWindowNight = "Window Lit Night";

// Adds a facade's windows, and on a ground part its entrance (or shop front), to the mesher. Which
// windows are lit is drawn from the facade's seed, so the pattern is the same on every run.
void DressFacade(CityMesher& mesher, const CityPlan::Facade& facade, const CityLayout::District& style);

}  // namespace gx::content
