#pragma once

namespace gx {
class Engine;
class GameObject;
}  // namespace gx

namespace gx::content {

// Prefab paths of the lobby's list lines.
inline constexpr const char* kRoomListLinePrefab = "UI/Lobby/RoomListLine";
inline constexpr const char* kPlayerListLinePrefab = "UI/Lobby/PlayerListLine";
// The lobby's scene network view; scene views use ids below 1000.
inline constexpr int kLobbyViewId = 1;

// The online lobby of the Start scene: "LobbyCanvas" holding the lobby manager and its panels,
// inactive until the main menu opens it as its online panel. Connects to RoomServerAddress().
GameObject* BuildLobby(Engine& engine);

}  // namespace gx::content
