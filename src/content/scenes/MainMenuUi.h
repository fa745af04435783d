#pragma once

namespace gx {
class Engine;
class GameObject;
class GX_MainMenuManager;
class MainMenuManager;
}  // namespace gx

namespace gx::content {

// The main menu's canvas ("Canvas"): the top bar with the name and coins, the home, nickname,
// controls, car and single-player panels, the car arrows, and the menu itself. The showroom cars are
// placed at `spawnPoint`; `lobbyCanvas` (from BuildLobby) is the online panel; `carSelect` (from
// BuildCarSelect) is opened by the home panel's CAR SELECT button.
MainMenuManager* BuildMainMenu(Engine& engine, GameObject* spawnPoint, GameObject* lobbyCanvas,
                               GX_MainMenuManager* carSelect = nullptr);

}  // namespace gx::content
