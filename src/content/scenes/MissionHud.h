#pragma once

namespace gx {
class Engine;
class SPMissionManager;
}  // namespace gx

namespace gx::content {

// The single-player mission manager with its clock and its own canvas ("MissionCanvas"): the clock
// window, the checkpoint counter, the chase health bar and the success and failure windows.
SPMissionManager* BuildMissionHud(Engine& engine);

// The marker of a chase's fleeing car, a child of the manager's screenIndicatorWindow.
inline constexpr const char* kQuarryMarkerName = "QuarryMarker";

}  // namespace gx::content
