#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace gx {

class Button;
class GX_NetLobbyManager;
class Text;

// One line of the room's player list: the player's number and name, ready state, and a kick button
// that only the master sees.
class GX_UI_PlayerListLine : public Component {
public:
    Ref<Text> PlayerNameText;
    Ref<Text> PlayerReadyText;
    Ref<Button> kickButton;
    std::string playerName;
    int32_t actorNumber = 0;  // who the line is: nicknames may repeat in a room
    bool isPlayerReady = false;
    Ref<GX_NetLobbyManager> _lobbyManager;

    void Register(int32_t actor, const std::string& nickName);
    void SetPlayerReady(bool ready);
    void KickPlayer();
    void UpdateItem();

    // Position among the list content's lines still alive, from 0.
    static int LinePosition(const GameObject& line);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnFirstFrame() override;
    void OnDestroy() override;

private:
    void Subscribe();
    Ref<GX_NetLobbyManager> subscribedTo_;
};

}  // namespace gx
