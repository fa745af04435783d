#pragma once

namespace gx {
class Engine;
class GX_UICanvasManager;
}  // namespace gx

namespace gx::content {

inline constexpr const char* kNameTagPrefab = "UI/NameTag";
// The gameplay manager's scene network view (scene views use ids below 1000; the lobby has 1).
inline constexpr int kGameplayManagerViewId = 2;
inline constexpr int kHudViewId = 3;
inline constexpr const char* kRaceResultRowPrefab = "UI/RaceResultRow";
inline constexpr const char* kScoreLinePrefab = "UI/ScoreLine";
inline constexpr const char* kEndScoreLinePrefab = "UI/EndScoreLine";

// The HUD of every driving scene ("HudCanvas"): the gameplay panel with the horn, siren, lights and
// pause buttons and the drift read-outs, the start banner, the race countdown, the pause panel and
// the name tags over other players' cars; and the scene's sound-effect player.
GX_UICanvasManager* BuildDrivingHud(Engine& engine);

}  // namespace gx::content
