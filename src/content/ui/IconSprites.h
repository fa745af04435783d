#pragma once

namespace gx {
class SpriteAtlas;
}

namespace gx::content {

// Sprite names of the interface's icons, drawn as glyphs of the icon font.
namespace icons {
inline constexpr const char* kHorn = "ui/round_horn";
inline constexpr const char* kSiren = "ui/round_siren";
inline constexpr const char* kLights = "ui/round_lights";
inline constexpr const char* kPause = "ui/icon_pause";
inline constexpr const char* kClock = "ui/icon_clock";
inline constexpr const char* kCheckpointArrow = "ui/icon_checkpoint";  // points up: turn it to the bearing
inline constexpr const char* kFinishFlag = "ui/icon_flag";
inline constexpr const char* kMapToggle = "ui/icon_map";
inline constexpr const char* kClose = "ui/icon_close";
inline constexpr const char* kMapPlayer = "ui/map_player";  // points to the upper right
inline constexpr const char* kMapGuest = "ui/map_guest";
inline constexpr const char* kMapTarget = "ui/map_target";  // a pin: its point is at the bottom
}  // namespace icons

// Names every icon above in the atlas.
void RegisterIconSprites(SpriteAtlas& atlas);

}  // namespace gx::content
