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
// inactive until the home screen opens it. Connects to RoomServerAddress().
GameObject* BuildLobby(Engine& engine);

// What the home screen's online button does: go online, hide `menuPanel`, show the lobby and,
// when not yet connected, log in under the saved nickname (a generated one when none is saved).
void OpenOnlineLobby(Engine& engine, GameObject* menuPanel);

}  // namespace gx::content
