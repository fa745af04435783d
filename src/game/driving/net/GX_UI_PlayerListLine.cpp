/*
 * Keeps one row of the room's player list in step with the player it stands for and with its place
 * among its siblings. Register stores the actor number and name, resets the ready text and decides
 * whether the kick button shows. The lobby's OnPlayerListUpdated event then runs UpdateItem, which
 * writes the numbered name and picks the background. KickPlayer passes the stored identity on to
 * the lobby's kick panel.
 */
#include "game/driving/net/GX_UI_PlayerListLine.h"

#include "game/driving/net/GX_NetLobbyManager.h"
#include "platform/engine/GameObject.h"
#include "platform/net/RoomClient.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace gx {

int GX_UI_PlayerListLine::LinePosition(const GameObject& line) {
    const Transform* parent = line.transform().parent();
    if (!parent) return 0;
    // Lines of the last rebuild stay children until the frame ends; they do not count.
    int position = 0;
    // With children [dying, dying, A, B], A gets 0 and B gets 1.
    for (const Transform* child : parent->children()) {
        if (child == &line.transform()) return position;
        if (!child->gameObject().destroying()) ++position;
    }
    return position;
}

void GX_UI_PlayerListLine::OnCreate() {
    if (!_lobbyManager) _lobbyManager = GetComponentInParent<GX_NetLobbyManager>();
    if (!_lobbyManager) _lobbyManager = GX_NetLobbyManager::Instance();
    // Nicknames are typed by players: shown as typed, never as markup.
    if (Text* name = PlayerNameText.get()) name->richText = false;
    Subscribe();
}

// Runs from several entry points, so subscribedTo_ guards against adding the same handler twice.
void GX_UI_PlayerListLine::Subscribe() {
    GX_NetLobbyManager* lobby = _lobbyManager.get();
    if (!lobby || subscribedTo_.get() == lobby) return;
    lobby->OnPlayerListUpdated.Subscribe(this, &GX_UI_PlayerListLine::UpdateItem);
    subscribedTo_ = lobby;
}

// Hides the button on every enable, so Register has to run afterwards for it to show.
void GX_UI_PlayerListLine::OnEnable() {
    if (Button* kick = kickButton.get()) kick->gameObject().SetActive(false);
}

void GX_UI_PlayerListLine::OnFirstFrame() {
    Subscribe();
    UpdateItem();
}

void GX_UI_PlayerListLine::OnDestroy() {
    // Unsubscribes from the lobby that was actually subscribed to, which subscribedTo_ remembers
    // apart from _lobbyManager.
    if (GX_NetLobbyManager* lobby = subscribedTo_.get())
        lobby->OnPlayerListUpdated.Unsubscribe(this, &GX_UI_PlayerListLine::UpdateItem);
    subscribedTo_.reset();
}

void GX_UI_PlayerListLine::Register(int32_t actor, const std::string& nickName) {
    actorNumber = actor;
    playerName = nickName;
    if (Text* name = PlayerNameText.get()) name->text = nickName;
    SetPlayerReady(false);
    Subscribe();
    Button* kick = kickButton.get();
    if (!kick) return;
    bool canKick = false;
    if (GX_NetLobbyManager* lobby = _lobbyManager.get()) {
        RoomClient& client = lobby->client();
        // Compares actor numbers because nicknames may repeat; the master gets no kick button on
        // their own row.
        canKick = client.IsMasterClient() && actor != client.LocalActor();
    }
    kick->gameObject().SetActive(canKick);
}

void GX_UI_PlayerListLine::SetPlayerReady(bool ready) {
    isPlayerReady = ready;
    if (Text* label = PlayerReadyText.get()) label->text = ready ? "Ready" : "Not Ready";
}

void GX_UI_PlayerListLine::KickPlayer() {
    if (actorNumber <= 0) return;  // not registered to a player
    if (GX_NetLobbyManager* lobby = _lobbyManager.get()) lobby->KickPlayerPanel(actorNumber, playerName);
}

void GX_UI_PlayerListLine::UpdateItem() {
    int p = LinePosition(gameObject());
    GX_NetLobbyManager* lobby = _lobbyManager.get();
    if (lobby && !lobby->listItemBackgrounds.empty()) {
        // The remainder cycles through the sprites: with two, row 3 takes sprite 1. The empty
        // check above prevents a division by zero.
        if (Image* background = GetComponent<Image>())
            background->sprite =
                lobby->listItemBackgrounds[static_cast<size_t>(p) % lobby->listItemBackgrounds.size()];
    }
    // Built from playerName, not from the label's current text, so repeated updates don't stack
    // prefixes. The first row reads "0. " and the name.
    if (Text* name = PlayerNameText.get()) name->text = std::to_string(p) + ". " + playerName;
}

}  // namespace gx
