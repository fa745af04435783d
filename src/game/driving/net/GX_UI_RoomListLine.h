#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace gx {

class GX_NetLobbyManager;
class Text;
class Toggle;

// One line of the lobby's room list: name, mode and player count; the line is a toggle.
class GX_UI_RoomListLine : public Component {
public:
    Ref<Text> RoomNameText;
    Ref<Text> RoomGameModeText;
    Ref<Text> RoomPlayersText;
    Ref<Toggle> toggle;
    Ref<GX_NetLobbyManager> _lobbyManager;

    const std::string& RoomName() const { return roomName; }

    void Initialize(const std::string& roomName, const std::string& roomGameModeName, uint8_t currentPlayers,
                    uint8_t maxPlayers);
    void ChangeBackground();

    // "{0}/{1}", or greyed when the room is full.
    static std::string PlayersText(uint8_t currentPlayers, uint8_t maxPlayers);

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDestroy() override;

private:
    std::string roomName;
    Ref<GX_NetLobbyManager> subscribedTo_;
};

}  // namespace gx
