#pragma once

namespace gx {
class Engine;
class GX_OptionsManager;
class Transform;
}  // namespace gx

namespace gx::content {

// The OPTIONS window, hidden until opened: steering mode, graphics quality and options, draw
// distance, volumes, CLOSE (and RETRY for a single-player mission's pause window).
GX_OptionsManager* BuildOptionsUi(Engine& engine, Transform* parent, bool withRetry);

}  // namespace gx::content
