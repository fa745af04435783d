#pragma once

namespace gx {
class Engine;
}

namespace gx::content {

// The in-car controls every driving scene carries: the horn and siren buttons (also on H and E) and
// the scene's sound-effect player.
void BuildDrivingHud(Engine& engine);

}  // namespace gx::content
