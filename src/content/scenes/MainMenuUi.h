#pragma once

namespace gx {
class Engine;
class GameObject;
class MainMenuManager;
}  // namespace gx

namespace gx::content {

// The main menu's canvas ("Canvas"): the top bar with the name and coins, the home, nickname,
// controls, car and single-player panels, the car arrows, and the menu itself. The showroom cars are
// placed at `spawnPoint`; `lobbyCanvas` (from BuildLobby) is the online panel.
MainMenuManager* BuildMainMenu(Engine& engine, GameObject* spawnPoint, GameObject* lobbyCanvas);

}  // namespace gx::content
