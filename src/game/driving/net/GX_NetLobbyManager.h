#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/driving/net/WireContract.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Statics.h"
#include "platform/net/RoomClientListener.h"
#include "platform/net/RoomProtocol.h"

namespace gx {

class Button;
class Dropdown;
class GameObject;
class Image;
class InputField;
class RoomClient;
class Text;
class Toggle;
class UIChangeTextOnClickButton;
class GX_UI_PlayerListLine;
class GX_UI_RoomListLine;

// Orders listed rooms fullest first; a missing record goes before a present one.
struct RoomPlayerCountComparer {
    bool operator()(const RoomInfo* a, const RoomInfo* b) const {
        if (!a || !b) return !a && b;
        return a->playerCount > b->playerCount;
    }
};

// The menu-side half of online play: connects under the saved nickname, lists, creates, joins and
// leaves rooms, shows the room's players with their ready state, lets the master kick players and
// start the match. Listens to the room client while enabled.
class GX_NetLobbyManager : public Component, public RoomClientListener {
public:
    static inline StaticInstance<GX_NetLobbyManager> instance;
    // The lobby of the running scene, looked up (inactive ones included) when not yet set.
    static GX_NetLobbyManager* Instance();

    Ref<Text> MPGameModeInput;
    Ref<Button> refreshRoomsButton;
    wire::MPGameMode selectedGameMode = wire::MPGameMode::Free;
    std::optional<int> _selectedGameMode;
    Ref<Text> connectionStatusText;
    Ref<Text> playerNameText;
    Ref<InputField> playerNameInput;
    Ref<InputField> roomNameInput;
    Ref<Text> maxPlayersInput;
    Ref<UIChangeTextOnClickButton> roomlistGameModeButton;
    Ref<Button> createRoomGameModeButton;
    Ref<Button> readyButton;
    Ref<Button> startGameButton;
    Ref<Image> readyOnImage;
    Ref<Dropdown> createRoomPlayerNumberDropdown;
    // The course of a new parkour room, by map index: a button stepping through the course names,
    // shown while the chosen mode is parkour.
    Ref<UIChangeTextOnClickButton> createRoomCourseButton;
    std::vector<std::string> parkourCourses;  // names by map index

    Ref<GameObject> connectingPanel;
    Ref<GameObject> loginPanel;
    Ref<GameObject> selectionPanel;
    Ref<GameObject> gameModePanel;
    Ref<GameObject> createRoomPanel;
    Ref<GameObject> creatingRoomPanel;
    Ref<GameObject> joinRandomRoomPanel;
    Ref<GameObject> joiningPanel;
    Ref<GameObject> roomListPanel;
    Ref<GameObject> playerListPanel;
    Ref<GameObject> kickPlayerPanel;

    Ref<GameObject> roomListContent;
    std::string roomListEntryTemplate;  // prefab path
    Ref<GameObject> playerListContent;
    std::string playerListEntryTemplate;  // prefab path

    Ref<Toggle> selectedToggle;
    std::string selectedRoomName;
    std::vector<std::string> listItemBackgrounds;  // two sprites, used alternately

    std::map<std::string, RoomInfo> cachedRoomList;
    std::map<std::string, Ref<GameObject>> roomListEntries;
    std::map<int32_t, Ref<GX_UI_PlayerListLine>> playerListEntries;  // by actor number

    bool randomizeInputName = true;
    bool randomizeRoomName = true;

    std::vector<PlayerInfo> playersInRoom;  // spawn-point order
    std::string kickPlayerName;
    int32_t kickPlayerActor = 0;  // the player the kick panel asks about; names may repeat

    Event<> OnRoomListUpdated;
    Event<> OnPlayerListUpdated;

    // Where and as what to connect; set by the scene from the game's settings.
    std::string connectHost = "127.0.0.1";
    uint16_t connectPort = kDefaultRoomPort;
    std::string appId = kDefaultAppId;
    std::string appVersion = kDefaultAppVersion;
    std::string fixedRegion;  // "N/A" turns the login panel off
    // The main menu's first panel, shown again when the connection ends.
    Ref<GameObject> mainMenuPanel;

    // The vehicle package's behaviour presets for a match of each kind.
    static constexpr int kFreeRoamBehaviorPreset = 6;
    static constexpr int kRaceBehaviorPreset = 7;
    static constexpr const char* kInvalidPlayerName = "Player Name is invalid.";
    static constexpr const char* kCannotJoinOrCreate = "Cannot join or create a room right now";
    static constexpr const char* kCannotStartMatch = "The match cannot start right now";

    // ---- operations
    void Login();
    void LoginButton();
    void ConnectMasterServer();
    void QuickMatchingButton();
    void CreateRoomMenuButton();
    void ShowRoomsButton();
    void CreateRoomPanelChangeGameMode(int roomType);
    void SelectGameMode(int modeIndex);
    void NullGameMode();
    void CreateRoomButton();
    void RoomToggleClicked(GX_UI_RoomListLine* line);
    void JoinByRoomToggle(GX_UI_RoomListLine* line);
    void JoinRoomClicked();
    void ReadyButton();
    void StartGameButton();
    void LeaveRoom();
    void BackButton();
    void JoinLobby();
    void LeaveLobby();
    // Leaves online play for the main menu's home panel.
    void MainMenuButton();
    void KickPlayerPanel(int32_t actorNumber, const std::string& playerName);
    void KickPlayer();
    // The remote call as received; acted on only when the room's master sent it. Without an actor
    // number (an older client's call) the nickname decides.
    void KickPlayerRPC(const std::string& playerName, std::optional<int32_t> actorNumber,
                       int32_t senderActor);
    void RefreshRoomsSortOrder();
    void SelectVehicle(Dropdown* dropdown);
    void OpenMenu(GameObject* panel);
    void CloseMenuAll();
    std::string NameFromIndex(int buildIndex) const;

    // The room list's mode filter, from the filter button's index; also bound to its clicks.
    void ApplyRoomListFilter();

    // ---- buttons of the lobby's panels
    // LOG IN: connects, or renames the player when already online.
    void SubmitNameButton();
    // CHANGE NAME: the login panel with the saved name.
    void ChangeNameButton();
    // The create-room panel's mode caption: opens the mode choice.
    void GameModeMenuButton();
    void FreeModeButton();
    void ChaseModeButton();
    void RaceModeButton();
    void ParkourModeButton();
    // The course choice is shown only for a parkour room.
    void ShowCourseChoice();
    // The map index the course choice stands at.
    int SelectedCourse() const;
    // Sets the mode of the next room, its caption and its player-count choices.
    void ChooseRoomMode(wire::MPGameMode mode);
    // Redraws the room list from the cached records.
    void RefreshRoomsButton();
    void CancelKickButton();

    // The player-count choices of a room type, without opening a panel.
    void FillPlayerCountChoices(int roomType);
    // Not blank and within the service's nickname length.
    bool IsValidPlayerName(const std::string& name) const;
    // Start button and ready image.
    void CheckButtonsInRoom();

    RoomClient& client() const;

    // ---- room client callbacks
    void OnConnectedToMaster() override;
    void OnDisconnected(DisconnectReason reason, const std::string& message) override;
    void OnRoomListUpdate(const std::vector<RoomInfo>& rooms) override;
    void OnCreatedRoom() override;
    void OnCreateRoomFailed(ErrorCode code, const std::string& message) override;
    void OnJoinedRoom() override;
    void OnJoinRoomFailed(ErrorCode code, const std::string& message) override;
    void OnJoinRandomFailed(ErrorCode code, const std::string& message) override;
    void OnLeftRoom(LeaveReason reason) override;
    void OnPlayerEnteredRoom(const PlayerInfo& player) override;
    void OnPlayerLeftRoom(const PlayerInfo& player) override;
    void OnPlayerPropertiesUpdate(const PlayerInfo& target, const Properties& changed) override;
    void OnRoomPropertiesUpdate(const Properties& changed) override;
    void OnMasterClientSwitched(const PlayerInfo& newMaster) override;

    // Parses a player count as an unsigned byte: 0 when it does not parse.
    static uint8_t ParseByte(const std::string& text);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnAfterFrame() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    std::vector<GameObject*> AllPanels() const;
    void ResetLocalPlayerProperties();
    void ConnectWithSettings();
    bool CanJoinOrCreate() const;
    void PickRoomLine(GX_UI_RoomListLine* line);
    void ClearRoomLines();
    void ClearPlayerLines();
    void RefillPlayers();
    void RebuildPlayerList();
    void HandBackToMainMenu();
    void Toast(const std::string& text) const;
    Routine StartGameAfterAFrame();

    void RenamePlayer();

    bool listening_ = false;
    bool kickNoticeShown_ = false;  // the master's call already told us; the service's notice follows
};

}  // namespace gx
