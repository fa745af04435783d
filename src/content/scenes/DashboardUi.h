#pragma once

namespace gx {
class Engine;
}

namespace gx::content {

// The in-car dashboard at the bottom of the driving HUD: speed, gear and engine speed, and the row
// of lamps (ABS, ESP, handbrake, headlights, indicators, engine heat, fuel, rev limit).
void BuildDashboardUi(Engine& engine);

}  // namespace gx::content
