#pragma once

namespace gx {
class Engine;
class SPMissionManager;
}  // namespace gx

namespace gx::content {

// The single-player mission manager with its clock and its own canvas ("MissionCanvas"): the clock
// window, the checkpoint counter, the chase health bar and the success and failure windows.
SPMissionManager* BuildMissionHud(Engine& engine);

}  // namespace gx::content
