/*
 * Shows one room in the lobby's list and keeps its striped background matched to its position.
 * Initialize stores the room name, which RoomName() hands back, and fills the labels. From the
 * first frame on, the lobby's OnRoomListUpdated event reruns ChangeBackground, since rows shift as
 * rooms come and go.
 */
#include "game/driving/net/GX_UI_RoomListLine.h"

#include "game/driving/net/GX_NetLobbyManager.h"
#include "game/driving/net/GX_UI_PlayerListLine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace gx {

// 3 of 8 gives plain "3/8", while 8 of 8 takes the coloured branch, as does any count at or above
// the maximum. The tags need a label with rich text on.
std::string GX_UI_RoomListLine::PlayersText(uint8_t currentPlayers, uint8_t maxPlayers) {
    std::string current = std::to_string(currentPlayers);
    std::string max = std::to_string(maxPlayers);
    if (currentPlayers < maxPlayers) return current + "/" + max;
    return "<color=gray>" + current + "<color=white>/" + max + "</color>";
}

void GX_UI_RoomListLine::OnCreate() {
    if (!toggle) toggle = GetComponent<Toggle>();
    if (!_lobbyManager) _lobbyManager = GetComponentInParent<GX_NetLobbyManager>();
    if (!_lobbyManager) _lobbyManager = GX_NetLobbyManager::Instance();
    // Room names and modes come from other players: shown as typed, never as markup.
    for (Text* label : {RoomNameText.get(), RoomGameModeText.get()})
        if (label) label->richText = false;
    // Markup can stay on here because PlayersText builds this text from two numbers and its own
    // tags.
    if (Text* players = RoomPlayersText.get()) players->richText = true;
}

void GX_UI_RoomListLine::OnFirstFrame() {
    ChangeBackground();
    GX_NetLobbyManager* lobby = _lobbyManager.get();
    if (lobby && subscribedTo_.get() != lobby) {
        lobby->OnRoomListUpdated.Subscribe(this, &GX_UI_RoomListLine::ChangeBackground);
        subscribedTo_ = lobby;
    }
}

void GX_UI_RoomListLine::OnDestroy() {
    // The handler is bound to this row, so it has to come off the lobby's event before the row
    // goes away.
    if (GX_NetLobbyManager* lobby = subscribedTo_.get())
        lobby->OnRoomListUpdated.Unsubscribe(this, &GX_UI_RoomListLine::ChangeBackground);
    subscribedTo_.reset();
}

void GX_UI_RoomListLine::Initialize(const std::string& name, const std::string& roomGameModeName,
                                    uint8_t currentPlayers, uint8_t maxPlayers) {
    roomName = name;
    if (Text* label = RoomNameText.get()) label->text = name;
    if (Text* label = RoomGameModeText.get()) label->text = roomGameModeName;
    if (Text* label = RoomPlayersText.get()) label->text = PlayersText(currentPlayers, maxPlayers);
}

void GX_UI_RoomListLine::ChangeBackground() {
    GX_NetLobbyManager* lobby = _lobbyManager.get();
    // Leaves the current sprite alone when there is no lobby or no sprites, which also keeps the
    // remainder below from dividing by zero.
    if (!lobby || lobby->listItemBackgrounds.empty()) return;
    // Shares the player list's counting, so rows being destroyed don't upset the alternation: with
    // two sprites, row 4 takes sprite 0 and row 5 sprite 1.
    int p = GX_UI_PlayerListLine::LinePosition(gameObject());
    if (Image* background = GetComponent<Image>())
        background->sprite =
            lobby->listItemBackgrounds[static_cast<size_t>(p) % lobby->listItemBackgrounds.size()];
}

}  // namespace gx
