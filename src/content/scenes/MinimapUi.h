#pragma once

namespace gx {
class Engine;
struct LevelMapSettings;
}  // namespace gx

namespace gx::content {

inline constexpr const char* kMapSettingsAsset = "UI/MapSettings";

// The HUD's minimap over `settings`' picture: the map window with its layers and icons, the expand
// and close buttons, and the `Map` on the scene's navigation object, wired to its route navigator
// and to the HUD's `minimapWindow`. Does nothing in a scene without a navigation object or a HUD.
void BuildMinimapUi(Engine& engine, const LevelMapSettings& settings);

}  // namespace gx::content
