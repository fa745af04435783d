#pragma once

namespace gx {
class Engine;
class GameObject;
class GX_MainMenuManager;
}  // namespace gx

namespace gx::content {

// The car-select screen ("CarSelectCanvas"): the catalogue's cars on the showroom turntable at
// `spawnPoint`, their statistics and tuning, buying and selecting, the room region and nation, and
// a single-player window with the numbered checkpoint and parking missions. `lobbyCanvas` holds the
// room connection settings whose region the screen chooses.
GX_MainMenuManager* BuildCarSelect(Engine& engine, GameObject* spawnPoint, GameObject* lobbyCanvas);

}  // namespace gx::content
