#include "game/driving/net/GX_NetLobbyManager.h"

#include <algorithm>
#include <cctype>

#include "game/driving/net/GX_UI_PlayerListLine.h"
#include "game/driving/net/GX_UI_RoomListLine.h"
#include "game/flow/MainMenuManager.h"
#include "game/flow/PersistentCarrier.h"
#include "game/profile/GX_Keys.h"
#include "game/profile/GX_PlayerCars.h"
#include "game/widgets/GX_UIInformer.h"
#include "game/widgets/UIChangeTextOnClickButton.h"
#include "game/widgets/UIInfoDisplayer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Platform.h"
#include "platform/engine/Random.h"
#include "platform/net/RoomClient.h"
#include "platform/network/NetworkView.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/vehicle/VehiclePackage.h"

namespace gx {
namespace {

// CheckButtonsInRoom compares a line's name text with this, so a line showing it does not have to
// be ready before the match can start.
constexpr const char* kWaitingPlayer = "Waiting Player...";
// Also the offset between a dropdown index and a player count: index 0 stands for 2 players, index
// 6 for 8.
constexpr int kFewestRoomPlayers = 2;  // the smallest maximum a new room offers
constexpr int kChaseRoomPlayers = 8;
constexpr int kNoPlayerCountChoice = 255;

// What each mode button writes on the create-room panel's mode caption.
const char* ModeCaption(wire::MPGameMode mode) {
    switch (mode) {
        case wire::MPGameMode::Free:
            return "MODE: FREE ROAM";
        case wire::MPGameMode::Chase:
            return "MODE: CHASE";
        case wire::MPGameMode::Race:
            return "MODE: RACE";
        case wire::MPGameMode::Parkour:
            return "MODE: PARKOUR";
    }
    return "";
}

// The most players a room of this type offers; 0 for a type without choices.
int MostPlayersOffered(int roomType) {
    switch (static_cast<wire::MPGameMode>(roomType)) {
        case wire::MPGameMode::Free:
        case wire::MPGameMode::Race:
            return wire::kMaxPlayersHigh;
        case wire::MPGameMode::Chase:
            return kChaseRoomPlayers;
        case wire::MPGameMode::Parkour:
            return wire::kMaxParkourPlayers;
    }
    return 0;
}

// The large message box's place for "CONNECTING ..." and "CREATING ROOM ...".
void ShowInfo(const std::string& message) {
    if (UIInfoDisplayer* box = UIInfoDisplayer::Instance()) box->Info(message, 1, -150, 150, 650, 150);
}
void CloseInfo() {
    if (UIInfoDisplayer* box = UIInfoDisplayer::Instance()) box->CloseInfo();
}

// Gives nothing both when the property is absent and when it holds something other than text.
// Callers that want plain text add value_or; the list filter compares the optional itself, where
// absent and empty text differ.
std::optional<std::string> ModeOf(const Properties& props) {
    auto it = props.find(wire::kRoomGameMode);
    if (it == props.end()) return std::nullopt;
    if (const auto* text = std::get_if<std::string>(&it->second)) return *text;
    return std::nullopt;
}

// A player who has not published the property yet counts as not ready, so a newcomer holds back
// the start button.
bool ReadyOf(const PlayerInfo& player) {
    return GetProperty<bool>(player.customProperties, wire::kReady, false);
}

void SetShown(GameObject* o, bool shown) {
    if (o) o->SetActive(shown);
}

}  // namespace

// OnCreate fills the slot; a caller that comes earlier triggers the search instead, and its result
// is kept. Without a current engine or a matching object the result is null, so callers have to
// check it.
GX_NetLobbyManager* GX_NetLobbyManager::Instance() {
    if (!instance)
        if (Engine* engine = Engine::Current()) instance = engine->FindObjectOfType<GX_NetLobbyManager>(true);
    return instance.get();
}

RoomClient& GX_NetLobbyManager::client() const { return engine().platform().room(); }

// Turns typed text into a byte, giving 0 for whatever does not fit: " +12 " gives 12, while "",
// "-1", "4x" and "256" give 0. CreateRoomButton passes the result on as the requested player
// count.
uint8_t GX_NetLobbyManager::ParseByte(const std::string& text) {
    size_t begin = 0, end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    if (begin < end && text[begin] == '+') ++begin;
    if (begin == end) return 0;
    unsigned value = 0;
    for (size_t i = begin; i < end; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return 0;
        value = value * 10 + static_cast<unsigned>(text[i] - '0');
        // Tested after each digit, so value is at most 255 * 10 + 9 = 2559 before the test and a
        // long run of digits cannot overflow it.
        if (value > 255) return 0;
    }
    return static_cast<uint8_t>(value);
}

// ---------------------------------------------------------------- lifecycle

void GX_NetLobbyManager::OnCreate() {
    // The first manager created keeps the slot; a second one leaves it alone, and ClearIf in
    // OnDestroy empties it only for the object that holds it.
    if (!instance) instance = this;
    cachedRoomList.clear();
    roomListEntries.clear();
    playerListEntries.clear();
    if (randomizeRoomName)
        if (InputField* field = roomNameInput.get())
            field->SetTextWithoutNotify("Room_" + std::to_string(Random::Range(0, 10000)));
    if (InputField* field = playerNameInput.get()) {
        PrefsStore& prefs = engine().platform().prefs();
        field->SetTextWithoutNotify(prefs.HasKey(keys::kNickname) ? prefs.GetString(keys::kNickname, "")
                                                                  : "");
    }
    if (Text* label = kickPlayerPanel ? kickPlayerPanel->GetComponentInChildren<Text>(true) : nullptr)
        label->richText = false;  // it names a player
    if (NetworkView* view = GetComponent<NetworkView>()) {
        view->RegisterRpc(
            wire::kKickPlayerRPC.name, [this](const std::vector<NetValue>& args, const RpcInfo& info) {
                // The first argument is the player's name and is required; the second, the actor
                // number, may be left out. Types are tested with get_if because the values come
                // from another client, and a wrong type drops the whole call.
                const std::string* name = args.empty() ? nullptr : std::get_if<std::string>(&args[0]);
                if (!name) {
                    Log::Warning("KickPlayerRPC from actor ", info.sender, " without a player name; ignored");
                    return;
                }
                std::optional<int32_t> actor;
                if (args.size() > 1) {
                    const int32_t* number = std::get_if<int32_t>(&args[1]);
                    // A number of the wrong type is refused instead of being treated as absent,
                    // because an absent number makes KickPlayerRPC fall back to comparing names,
                    // which could hit another player with the same name.
                    if (!number) {
                        Log::Warning("KickPlayerRPC from actor ", info.sender,
                                     " with a malformed actor number; ignored");
                        return;
                    }
                    actor = *number;
                }
                KickPlayerRPC(*name, actor, info.sender);
            });
    }
}

void GX_NetLobbyManager::OnEnable() {
    client().AddListener(this);
    listening_ = true;
    // Coming back with a live connection goes straight to the selection panel. Otherwise the null
    // argument hides the listed panels, and Login or LoginButton has to bring the connection up.
    OpenMenu(client().IsConnectedAndReady() ? selectionPanel.get() : nullptr);
}

void GX_NetLobbyManager::OnDisable() {
    if (listening_) client().RemoveListener(this);
    listening_ = false;
}

void GX_NetLobbyManager::OnDestroy() {
    if (listening_) client().RemoveListener(this);
    listening_ = false;
    instance.ClearIf(this);
}

void GX_NetLobbyManager::OnAfterFrame() {
    // After the network has been serviced, so the line says what this frame ended with.
    RoomClient& c = client();
    if (Text* status = connectionStatusText.get())
        status->text = std::string("Connection Status: ") + ToString(c.State());
    if (c.IsConnectedAndReady())
        if (Text* name = playerNameText.get()) {
            name->richText = false;
            name->text = "Player: " + c.Nickname();
        }
    // The client takes no room operation while it joins the lobby; a press then would be lost.
    if (CanvasGroup* group = selectionPanel ? selectionPanel->GetComponent<CanvasGroup>() : nullptr)
        group->interactable = c.IsConnectedAndReady();
}

// Guards the calls that create or join a room: the client must be ready and outside a room. It
// tells the player about a refusal itself, so callers just return.
bool GX_NetLobbyManager::CanJoinOrCreate() const {
    RoomClient& c = client();
    if (c.IsConnectedAndReady() && !c.InRoom()) return true;
    Log::Warning("lobby: cannot join or create a room while ", ToString(c.State()));
    Toast(kCannotJoinOrCreate);
    return false;
}

// ---------------------------------------------------------------- panels

std::vector<GameObject*> GX_NetLobbyManager::AllPanels() const {
    // The panels that OpenMenu treats as alternatives; a new one has to be added here or it will
    // stay open beside the others. Entries may be null, which SetShown accepts. The kick panel is
    // left out, so HandBackToMainMenu hides it separately.
    return {connectingPanel.get(), loginPanel.get(),        selectionPanel.get(),      gameModePanel.get(),
            createRoomPanel.get(), creatingRoomPanel.get(), joinRandomRoomPanel.get(), joiningPanel.get(),
            roomListPanel.get(),   playerListPanel.get()};
}

// Hides the whole set before showing the one wanted, so the earlier panel need not be known. Null
// leaves all of them hidden.
void GX_NetLobbyManager::OpenMenu(GameObject* panel) {
    for (GameObject* p : AllPanels()) SetShown(p, false);
    SetShown(panel, true);
}

void GX_NetLobbyManager::CloseMenuAll() {
    for (GameObject* p : AllPanels())
        if (p != gameModePanel.get()) SetShown(p, false);
}

std::string GX_NetLobbyManager::NameFromIndex(int buildIndex) const {
    // Reduces a scene path to its bare name: "Scenes/City.unity" becomes "City.unity", then
    // "City". The folders go first, so a dot in a folder name cannot cut the result short:
    // "Maps.v2/City" still gives "City".
    std::string path = engine().SceneNameByIndex(buildIndex);
    if (auto slash = path.rfind('/'); slash != std::string::npos) path = path.substr(slash + 1);
    if (auto dot = path.rfind('.'); dot != std::string::npos) path = path.substr(0, dot);
    return path;
}

void GX_NetLobbyManager::Toast(const std::string& text) const {
    if (GX_UIInformer* informer = GX_UIInformer::Instance.get()) informer->Info(text);
}

// ---------------------------------------------------------------- connection

void GX_NetLobbyManager::ResetLocalPlayerProperties() {
    // Clears what a former room left on the local player, so that neither an old ready flag nor an
    // old spawn point is carried into the next one. The braces on int32_t give the property that
    // exact integer type.
    client().SetLocalPlayerProperties(
        {{wire::kReady, false}, {wire::kSpawnPoint, int32_t{wire::kNoSpawnPoint}}});
}

void GX_NetLobbyManager::ConnectWithSettings() {
    RoomConnectSettings settings;
    settings.host = connectHost;
    settings.port = connectPort;
    settings.appId = appId;
    settings.appVersion = appVersion;
    std::string error;
    if (client().Connect(settings, &error)) return;
    Log::Error("lobby: cannot connect to ", connectHost, ":", connectPort, ": ", error);
    // No callback will come for an attempt that never started.
    if (client().State() == ClientState::Disconnected && !client().OfflineMode()) HandBackToMainMenu();
}

void GX_NetLobbyManager::Login() {
    RoomClient& c = client();
    ResetLocalPlayerProperties();
    c.automaticallySyncScene = true;
    c.SetNickname(engine().platform().prefs().GetString(keys::kNickname, ""));
    ConnectWithSettings();
    c.automaticallySyncScene = true;
}

void GX_NetLobbyManager::LoginButton() {
    RoomClient& c = client();
    if (c.IsConnectedAndReady() || fixedRegion == "N/A") return;
    InputField* field = playerNameInput.get();
    std::string name = field ? field->text() : std::string();
    if (!IsValidPlayerName(name)) {
        Toast(kInvalidPlayerName);
        return;
    }
    ResetLocalPlayerProperties();
    PrefsStore& prefs = engine().platform().prefs();
    // Saved before connecting, because OnConnectedToMaster sets the nickname from the stored value
    // again; an unsaved name would be replaced there by the old one.
    prefs.SetString(keys::kNickname, name);
    c.automaticallySyncScene = true;
    c.SetNickname(prefs.GetString(keys::kNickname, ""));
    OpenMenu(connectingPanel.get());
    ConnectWithSettings();
}

bool GX_NetLobbyManager::IsValidPlayerName(const std::string& name) const {
    bool blank = std::all_of(name.begin(), name.end(),
                             [](char ch) { return std::isspace(static_cast<unsigned char>(ch)); });
    // A limit of 0 is taken as no limit. size() counts bytes, not letters, so in UTF-8 the three
    // letters of "Zoé" count as 4.
    uint16_t longest = client().Limits().maxNickname;
    return !blank && (longest == 0 || name.size() <= longest);
}

void GX_NetLobbyManager::SubmitNameButton() {
    if (client().IsConnectedAndReady())
        RenamePlayer();
    else
        LoginButton();
}

void GX_NetLobbyManager::RenamePlayer() {
    std::string name = playerNameInput ? playerNameInput->text() : std::string();
    if (!IsValidPlayerName(name)) {
        Toast(kInvalidPlayerName);
        return;
    }
    engine().platform().prefs().SetString(keys::kNickname, name);
    client().SetNickname(name);
    OpenMenu(selectionPanel.get());
}

void GX_NetLobbyManager::ChangeNameButton() {
    if (InputField* field = playerNameInput.get())
        field->SetTextWithoutNotify(engine().platform().prefs().GetString(keys::kNickname, ""));
    OpenMenu(loginPanel.get());
}

void GX_NetLobbyManager::OnConnectedToMaster() {
    RoomClient& c = client();
    c.SetNickname(engine().platform().prefs().GetString(keys::kNickname, ""));
    if (!c.InLobby()) c.JoinLobby();
    OpenMenu(selectionPanel.get());
    CloseInfo();
}

void GX_NetLobbyManager::ConnectMasterServer() {
    RoomClient& c = client();
    if (!c.IsConnectedAndReady() || c.State() == ClientState::Disconnected) {
        Log::Info("lobby: not connected (", ToString(c.State()), "); back to the menu");
        HandBackToMainMenu();
        return;
    }
    OpenMenu(roomListPanel.get());
}

void GX_NetLobbyManager::OnDisconnected(DisconnectReason reason, const std::string& message) {
    Log::Info("lobby: disconnected: ", message);
    // Said when the service turned us away (an overlong nickname, another version...), not when we left.
    if (reason != DisconnectReason::ClientRequest) Toast(Text::EscapeMarkup("Disconnected: " + message));
    HandBackToMainMenu();
}

void GX_NetLobbyManager::HandBackToMainMenu() {
    for (GameObject* p : AllPanels()) SetShown(p, false);
    SetShown(kickPlayerPanel.get(), false);
    CloseInfo();
    MainMenuManager* menu = MainMenuManager::instance.get();
    if (menu && &menu->engine() == &engine())  // this game's menu (tests run several games at once)
        menu->OpenPanel(MainMenuManager::kHomePanel);
    else
        SetShown(mainMenuPanel.get(), true);
    gameObject().SetActive(false);
}

void GX_NetLobbyManager::MainMenuButton() {
    RoomClient& c = client();
    c.Disconnect();  // the lobby hands back to the menu when the connection has ended
    if (c.State() == ClientState::Disconnected) HandBackToMainMenu();
}

// ---------------------------------------------------------------- selection panel

void GX_NetLobbyManager::JoinLobby() {
    if (!client().InLobby()) client().JoinLobby();
}

void GX_NetLobbyManager::LeaveLobby() {
    if (client().InLobby()) client().LeaveLobby();
}

void GX_NetLobbyManager::QuickMatchingButton() {
    JoinLobby();
    // With no rooms reported the player goes straight to the create-room panel. Otherwise a random
    // join is tried, and if that fails OnJoinRandomFailed creates a room from the current
    // settings.
    if (client().CountOfRooms() <= 0) {
        OpenMenu(createRoomPanel.get());
        return;
    }
    if (!CanJoinOrCreate()) return;
    OpenMenu(connectingPanel.get());
    client().JoinRandomRoom();
}

void GX_NetLobbyManager::CreateRoomMenuButton() {
    JoinLobby();
    OpenMenu(createRoomPanel.get());
}

void GX_NetLobbyManager::ShowRoomsButton() {
    JoinLobby();
    OpenMenu(roomListPanel.get());
}

void GX_NetLobbyManager::BackButton() { OpenMenu(selectionPanel.get()); }

// ---------------------------------------------------------------- creating a room

void GX_NetLobbyManager::FillPlayerCountChoices(int roomType) {
    Dropdown* dropdown = createRoomPlayerNumberDropdown.get();
    if (!dropdown) return;
    dropdown->ClearOptions();
    int highest = MostPlayersOffered(roomType);
    if (highest > 0) {
        std::vector<std::string> counts;
        for (int n = kFewestRoomPlayers; n <= highest; ++n) counts.push_back(std::to_string(n));
        dropdown->AddOptions(counts);
        // Options start at 2, so the index of the last is the count minus 2: for a chase room,
        // highest 8 gives the choices 2 to 8 and index 6, which reads 8.
        dropdown->SetValueWithoutNotify(highest - kFewestRoomPlayers);  // the most players
    } else {
        dropdown->SetValueWithoutNotify(kNoPlayerCountChoice);
    }
    dropdown->RefreshShownValue();
}

void GX_NetLobbyManager::CreateRoomPanelChangeGameMode(int roomType) {
    FillPlayerCountChoices(roomType);
    _selectedGameMode = roomType;
    OpenMenu(createRoomPanel.get());
}

void GX_NetLobbyManager::SelectGameMode(int modeIndex) {
    switch (static_cast<wire::MPGameMode>(modeIndex)) {
        case wire::MPGameMode::Free:
        case wire::MPGameMode::Chase:
        case wire::MPGameMode::Race:
        case wire::MPGameMode::Parkour:
            selectedGameMode = static_cast<wire::MPGameMode>(modeIndex);
            break;
    }
}

void GX_NetLobbyManager::ChooseRoomMode(wire::MPGameMode mode) {
    SelectGameMode(static_cast<int>(mode));
    if (Text* caption =
            createRoomGameModeButton ? createRoomGameModeButton->GetComponentInChildren<Text>(true) : nullptr)
        caption->text = ModeCaption(mode);
    CreateRoomPanelChangeGameMode(static_cast<int>(mode));
    ShowCourseChoice();
}

void GX_NetLobbyManager::ShowCourseChoice() {
    UIChangeTextOnClickButton* choice = createRoomCourseButton.get();
    if (!choice) return;
    bool parkour = selectedGameMode == wire::MPGameMode::Parkour && !parkourCourses.empty();
    choice->gameObject().SetActive(parkour);
}

int GX_NetLobbyManager::SelectedCourse() const {
    UIChangeTextOnClickButton* choice = createRoomCourseButton.get();
    int index = choice ? choice->TypeIndex() : 0;
    return index >= 0 && index < static_cast<int>(parkourCourses.size()) ? index : 0;
}

void GX_NetLobbyManager::GameModeMenuButton() { OpenMenu(gameModePanel.get()); }
void GX_NetLobbyManager::FreeModeButton() { ChooseRoomMode(wire::MPGameMode::Free); }
void GX_NetLobbyManager::ChaseModeButton() { ChooseRoomMode(wire::MPGameMode::Chase); }
void GX_NetLobbyManager::RaceModeButton() { ChooseRoomMode(wire::MPGameMode::Race); }
void GX_NetLobbyManager::ParkourModeButton() { ChooseRoomMode(wire::MPGameMode::Parkour); }

void GX_NetLobbyManager::NullGameMode() { _selectedGameMode.reset(); }

void GX_NetLobbyManager::CreateRoomButton() {
    if (!CanJoinOrCreate()) return;
    std::optional<std::string> mode = wire::ModeText(static_cast<int>(selectedGameMode));
    RoomOptions options;
    for (const char* key : wire::kLobbyVisibleKeys) options.lobbyProperties.emplace_back(key);
    options.customProperties[wire::kScene] = NameFromIndex(wire::kSceneNamedIndex);
    if (mode) options.customProperties[wire::kRoomGameMode] = *mode;
    options.customProperties[wire::kIsStarted] = false;
    // A parkour room is played on the course picked for it; no other room has a map.
    bool parkour = mode == std::optional<std::string>(wire::kModeParkour);
    options.customProperties[wire::kMapIndex] =
        int32_t{parkour ? SelectedCourse() : wire::kMapIndexAtCreation};
    uint8_t requested = ParseByte(maxPlayersInput ? maxPlayersInput->text : std::string());
    options.maxPlayers = wire::MaxPlayersForRoom(mode.value_or(""), requested);
    options.cleanupCacheOnLeave = wire::kCleanupOnLeave;
    options.isVisible = wire::kRoomVisible;
    options.isOpen = wire::kRoomOpen;

    client().CreateRoom(roomNameInput ? roomNameInput->text() : std::string(), options);

    std::vector<RoomInfo> cached;
    for (const auto& [name, info] : cachedRoomList) cached.push_back(info);
    OnRoomListUpdate(cached);
    ShowInfo("CREATING ROOM ...");
    SetShown(createRoomPanel.get(), false);
}

void GX_NetLobbyManager::OnCreatedRoom() { CloseInfo(); }

void GX_NetLobbyManager::OnCreateRoomFailed(ErrorCode, const std::string& message) {
    Log::Info("lobby: room creation failed: ", message);
    CloseInfo();
    Toast(Text::EscapeMarkup(message));  // a taken or overlong name: the player can fix it
    OpenMenu(selectionPanel.get());
}

// ---------------------------------------------------------------- room list

void GX_NetLobbyManager::ClearRoomLines() {
    // Hides each line before destroying it, so none is seen beside its replacement if the
    // destruction takes effect later. selectedToggle belonged to one of these lines and is
    // dropped; selectedRoomName stays, so JoinRoomClicked still knows the choice after a rebuild.
    for (auto& [name, line] : roomListEntries)
        if (GameObject* o = line.get()) {
            o->SetActive(false);
            engine().Destroy(o);
        }
    roomListEntries.clear();
    selectedToggle.reset();
}

// Merges an update into the cache and builds the lines anew. A room the update does not mention
// stays, while one that is closed, hidden or marked removed is erased. With an empty list the
// cache is unchanged and only the lines are redrawn.
void GX_NetLobbyManager::OnRoomListUpdate(const std::vector<RoomInfo>& rooms) {
    ClearRoomLines();
    for (const RoomInfo& info : rooms) {
        if (info.isOpen && info.isVisible && !info.removedFromList)
            cachedRoomList[info.name] = info;
        else
            cachedRoomList.erase(info.name);
    }
    std::vector<const RoomInfo*> sorted;
    for (const auto& [name, info] : cachedRoomList) sorted.push_back(&info);
    std::sort(sorted.begin(), sorted.end(), RoomPlayerCountComparer{});

    int index = 0;
    for (const RoomInfo* info : sorted) {
        GameObject* o = engine().Instantiate(roomListEntryTemplate,
                                             roomListContent ? &roomListContent->transform() : nullptr);
        // The same template serves each line, so a failure would repeat for the remaining rooms;
        // the loop ends, but the filter and the event below still run.
        if (!o) break;  // the missing template is logged by Instantiate
        o->SetName("RoomListLine_" + std::to_string(index++));  // stable paths for scripts
        o->transform().SetLocalScale(Vector3::One());
        auto* line = o->GetComponent<GX_UI_RoomListLine>();
        if (!line) {
            Log::Error("lobby: the room line template \"", roomListEntryTemplate,
                       "\" has no GX_UI_RoomListLine");
            engine().Destroy(o);
            break;
        }
        line->_lobbyManager = this;
        line->Initialize(info->name, ModeOf(info->customProperties).value_or(""), info->playerCount,
                         info->maxPlayers);
        if (Toggle* toggle = line->toggle.get()) {
            // The handler holds a Ref and looks the line up when it fires, so a line destroyed by
            // a rebuild in the meantime is ignored.
            Ref<GX_UI_RoomListLine> ref(line);
            toggle->onValueChanged.Subscribe([this, ref](bool) {
                if (GX_UI_RoomListLine* l = ref.get()) JoinByRoomToggle(l);
            });
        }
        roomListEntries[info->name] = o;
    }
    // Applied after each rebuild, as new lines are made without regard to the chosen filter, and
    // before the event, so its subscribers see the final visibility.
    ApplyRoomListFilter();
    OnRoomListUpdated.Raise();
}

void GX_NetLobbyManager::ApplyRoomListFilter() {
    int index = roomlistGameModeButton ? roomlistGameModeButton->TypeIndex() : 0;
    std::optional<std::string> filter;
    switch (index) {
        case 0:
            filter = wire::kModeAll;
            break;
        case 1:
            filter = wire::kModeFree;
            break;
        case 2:
            filter = wire::kModeRace;
            break;
        case 3:
            filter = wire::kModeDrift;
            break;
        // Leaves the filter empty, so the comparison below matches just the rooms that have no
        // readable mode.
        default:
            break;
    }
    if (filter == std::optional<std::string>(wire::kModeAll)) {
        for (auto& [name, line] : roomListEntries) SetShown(line.get(), true);
        return;
    }
    for (const auto& [name, info] : cachedRoomList) {
        auto it = roomListEntries.find(name);
        if (it == roomListEntries.end()) continue;
        SetShown(it->second.get(), ModeOf(info.customProperties) == filter);
    }
}

void GX_NetLobbyManager::RefreshRoomsButton() {
    JoinLobby();
    // An empty update removes no room; it redraws the lines from the cache and applies the filter
    // again.
    OnRoomListUpdate({});
}

void GX_NetLobbyManager::RefreshRoomsSortOrder() {
    std::string wanted = MPGameModeInput ? MPGameModeInput->text : std::string();
    for (const auto& [name, info] : cachedRoomList) {
        auto it = roomListEntries.find(name);
        if (it == roomListEntries.end() || !it->second) return;
        SetShown(it->second.get(), ModeOf(info.customProperties).value_or("") == wanted);
    }
}

// ---------------------------------------------------------------- joining

void GX_NetLobbyManager::PickRoomLine(GX_UI_RoomListLine* line) {
    // Makes one line the chosen one. Its toggle is locked so that a second click cannot fire the
    // handler again, and the earlier one is unlocked. Null only undoes the choice of toggle;
    // selectedRoomName keeps its value.
    if (Toggle* previous = selectedToggle.get()) {
        previous->SetIsOnWithoutNotify(false);  // a notified switch-off would pick the old line again
        previous->interactable = true;
    }
    selectedToggle.reset();
    if (!line) return;
    if (Toggle* toggle = line->toggle.get()) {
        toggle->interactable = false;
        selectedToggle = toggle;
    }
    selectedRoomName = line->RoomName();
}

void GX_NetLobbyManager::RoomToggleClicked(GX_UI_RoomListLine* line) { PickRoomLine(line); }

void GX_NetLobbyManager::JoinByRoomToggle(GX_UI_RoomListLine* line) {
    PickRoomLine(line);
    if (selectedRoomName.empty() || !CanJoinOrCreate()) return;
    LeaveLobby();
    client().JoinRoom(selectedRoomName);
}

void GX_NetLobbyManager::JoinRoomClicked() {
    if (selectedRoomName.empty() || !CanJoinOrCreate()) return;
    LeaveLobby();
    OpenMenu(connectingPanel.get());
    client().JoinRoom(selectedRoomName);
}

void GX_NetLobbyManager::OnJoinRoomFailed(ErrorCode, const std::string& message) {
    Log::Info("lobby: joining \"", selectedRoomName, "\" failed: ", message);
    PickRoomLine(nullptr);
    OpenMenu(roomListPanel.get());
    // The join left the lobby; without it the list would stay as it was when we tried.
    JoinLobby();
}

void GX_NetLobbyManager::OnJoinRandomFailed(ErrorCode, const std::string& message) {
    Log::Info("lobby: no room to join at random (", message, "); creating one");
    CreateRoomButton();
}

// ---------------------------------------------------------------- in a room

void GX_NetLobbyManager::ClearPlayerLines() {
    // Has to run before RebuildPlayerList, which only adds lines; without it the old ones would
    // stay on the panel beside the new.
    for (auto& [actor, line] : playerListEntries)
        if (GX_UI_PlayerListLine* l = line.get()) {
            l->gameObject().SetActive(false);
            engine().Destroy(&l->gameObject());
        }
    playerListEntries.clear();
}

void GX_NetLobbyManager::RefillPlayers() { playersInRoom = client().PlayerList(); }

// Builds a line for each entry in playersInRoom and deals the spawn points by position in that
// list: the k-th player gets the k-th point of AssignSpawnPoints. Callers clear the old lines and
// refill playersInRoom first, or a player who has left would still be dealt a point.
void GX_NetLobbyManager::RebuildPlayerList() {
    RoomClient& c = client();
    std::vector<int> points = wire::AssignSpawnPoints(playersInRoom.size());
    for (size_t k = 0; k < playersInRoom.size(); ++k) {
        const PlayerInfo& player = playersInRoom[k];
        Properties spawn{{wire::kSpawnPoint, int32_t{points[k]}}};
        if (player.actorNumber == c.LocalActor())
            c.SetLocalPlayerProperties(spawn);
        else
            c.SetPlayerProperties(player.actorNumber, spawn);
        Log::Info("lobby: spawn point ", points[k], " for \"", player.nickname, "\"");

        GameObject* o = engine().Instantiate(playerListEntryTemplate,
                                             playerListContent ? &playerListContent->transform() : nullptr);
        if (!o) continue;
        o->SetName("PlayerListLine_" + std::to_string(k));  // stable paths for scripts
        o->transform().SetLocalScale(Vector3::One());
        auto* line = o->GetComponent<GX_UI_PlayerListLine>();
        if (!line) {
            Log::Error("lobby: the player line template \"", playerListEntryTemplate,
                       "\" has no GX_UI_PlayerListLine");
            engine().Destroy(o);
            continue;
        }
        line->_lobbyManager = this;
        line->Register(player.actorNumber, player.nickname);
        line->SetPlayerReady(ReadyOf(player));
        playerListEntries[player.actorNumber] = line;
        // Raised once per line, so with three players subscribers are called three times, the
        // first time with one line registered.
        OnPlayerListUpdated.Raise();
    }
}

void GX_NetLobbyManager::OnJoinedRoom() {
    // The local player enters not ready, whatever flag an earlier room left behind; this comes
    // before RefillPlayers copies the players' properties.
    client().SetLocalPlayerProperties({{wire::kReady, false}});
    OpenMenu(playerListPanel.get());
    ClearPlayerLines();
    RefillPlayers();
    RebuildPlayerList();
    CheckButtonsInRoom();
}

void GX_NetLobbyManager::OnPlayerEnteredRoom(const PlayerInfo&) {
    ClearPlayerLines();
    RefillPlayers();
    RebuildPlayerList();
    CheckButtonsInRoom();
}

void GX_NetLobbyManager::OnPlayerLeftRoom(const PlayerInfo&) {
    ClearPlayerLines();
    RefillPlayers();
    RebuildPlayerList();
    CheckButtonsInRoom();
}

void GX_NetLobbyManager::OnPlayerPropertiesUpdate(const PlayerInfo&, const Properties&) {
    // Updates the ready marks in place. A rebuild here would publish the spawn points again, and
    // so could cause further property updates.
    for (const PlayerInfo& player : client().PlayerList()) {
        auto it = playerListEntries.find(player.actorNumber);
        if (it == playerListEntries.end()) continue;
        if (GX_UI_PlayerListLine* line = it->second.get()) line->SetPlayerReady(ReadyOf(player));
    }
    CheckButtonsInRoom();
}

void GX_NetLobbyManager::OnRoomPropertiesUpdate(const Properties&) { CheckButtonsInRoom(); }

void GX_NetLobbyManager::OnMasterClientSwitched(const PlayerInfo& newMaster) {
    RoomClient& c = client();
    Toast(Text::EscapeMarkup("Master client changed to " + newMaster.nickname));
    if (newMaster.actorNumber == c.LocalActor()) Toast("You are the host now");
    // The new master needs its kick buttons and start button now, not at the next list change.
    ClearPlayerLines();
    RefillPlayers();
    RebuildPlayerList();
    CheckButtonsInRoom();
}

// Decides whether the local player sees the start button: it must be the master, each line must be
// ready or still waiting for its player, and a race needs more than one line. For example, a
// master alone and ready can start free roam but not a race; with a second ready player the race
// can start too.
void GX_NetLobbyManager::CheckButtonsInRoom() {
    RoomClient& c = client();
    if (Button* start = startGameButton.get()) {
        bool show = c.IsMasterClient();
        int lines = 0;
        for (auto& [actor, ref] : playerListEntries) {
            GX_UI_PlayerListLine* line = ref.get();
            if (!line) continue;
            ++lines;
            bool waiting = line->PlayerNameText && line->PlayerNameText->text == kWaitingPlayer;
            if (!waiting && !line->isPlayerReady) show = false;
        }
        const CurrentRoom* room = c.Room();
        if (room && ModeOf(room->customProperties) == std::optional<std::string>(wire::kModeRace) &&
            lines <= 1)
            show = false;
        start->gameObject().SetActive(show);
    }
    if (Image* image = readyOnImage.get()) {
        bool ready = GetProperty<bool>(c.LocalPlayerProperties(), wire::kReady, false);
        image->color = ready ? Color{0.5f, 0.5f, 0.5f, 1} : Color{0, 0, 0, 1};
    }
}

void GX_NetLobbyManager::ReadyButton() {
    RoomClient& c = client();
    bool ready = GetProperty<bool>(c.LocalPlayerProperties(), wire::kReady, false);
    c.SetLocalPlayerProperties({{wire::kReady, !ready}});
    CheckButtonsInRoom();
}

void GX_NetLobbyManager::StartGameButton() { StartRoutine(StartGameAfterAFrame()); }

Routine GX_NetLobbyManager::StartGameAfterAFrame() {
    co_await WaitSeconds(0);
    OpenMenu(joiningPanel.get());
    RoomClient& c = client();
    if (!c.IsMasterClient()) co_return;
    const CurrentRoom* room = c.Room();
    std::string mode = room ? ModeOf(room->customProperties).value_or("") : std::string();
    bool staysOpen = true;
    int preset = kFreeRoamBehaviorPreset;
    if (mode == wire::kModeRace) {
        staysOpen = false;  // late joiners cannot join a race
        preset = kRaceBehaviorPreset;
    } else if (mode != wire::kModeFree && mode != wire::kModeParkour) {
        co_return;  // no start path for this mode
    }
    PersistentCarrier* carrier = PersistentCarrier::Instance.get();
    if (!carrier) {
        // Before the room is touched, so the players can still try again from the list.
        Log::Error("lobby: no scene loader to start the match");
        Toast(kCannotStartMatch);
        OpenMenu(playerListPanel.get());
        co_return;
    }
    c.SetRoomOpen(staysOpen);
    engine().System<VehiclePackage>().SetBehaviorPreset(preset);
    engine().System<VehiclePackage>().SetAutoReset(true);
    carrier->NotifyAndLoadScene(wire::kMatchSceneIndex, true);
}

// ---------------------------------------------------------------- leaving and kicking

void GX_NetLobbyManager::LeaveRoom() {
    if (client().InRoom()) client().LeaveRoom();
    if (playerListPanel && playerListPanel->activeSelf()) playerListPanel->SetActive(false);
}

void GX_NetLobbyManager::OnLeftRoom(LeaveReason reason) {
    ResetLocalPlayerProperties();
    if (reason == LeaveReason::Kicked && !kickNoticeShown_) Toast(wire::kKickedMessage);
    if (reason == LeaveReason::ServerLost) Toast(wire::kServerLostMessage);
    kickNoticeShown_ = false;
}

void GX_NetLobbyManager::KickPlayerPanel(int32_t actorNumber, const std::string& playerName) {
    // Stores whom the question is about, because KickPlayer runs later and takes its target from
    // these two fields.
    kickPlayerActor = actorNumber;
    kickPlayerName = playerName;
    GameObject* panel = kickPlayerPanel.get();
    if (!panel) return;
    panel->SetActive(true);
    if (Text* label = panel->GetComponentInChildren<Text>(true)) {
        label->richText = false;
        label->text = "Kick Player " + playerName + "?";
    }
}

void GX_NetLobbyManager::KickPlayer() {
    RoomClient& c = client();
    // Only a player still in the room, and never ourselves; the panel may be older than the list.
    if (c.InRoom() && kickPlayerActor != c.LocalActor() && c.FindPlayer(kickPlayerActor)) {
        // The service acts only on the master's kick; the call tells every client whom it names.
        c.KickPlayer(kickPlayerActor);
        // The number goes along with the name, since two players may share a nickname. Order and
        // types match what the handler in OnCreate unpacks: text, then int32_t.
        if (NetworkView* view = GetComponent<NetworkView>())
            view->RPC(wire::kKickPlayerRPC.name, RpcTarget::All, {kickPlayerName, kickPlayerActor});
        else
            Log::Error("lobby: no network view to send ", wire::kKickPlayerRPC.name);
    }
    CancelKickButton();
}

void GX_NetLobbyManager::CancelKickButton() {
    kickPlayerName.clear();
    kickPlayerActor = 0;
    SetShown(kickPlayerPanel.get(), false);
}

void GX_NetLobbyManager::KickPlayerRPC(const std::string& playerName, std::optional<int32_t> actorNumber,
                                       int32_t senderActor) {
    RoomClient& c = client();
    const CurrentRoom* room = c.Room();
    if (!room) return;
    // The call arrives on each client, and only the room's master may kick. senderActor comes from
    // the call information the network layer supplies, not from the arguments.
    if (senderActor != room->masterActor) {
        Log::Warning("lobby: kick of \"", playerName, "\" from actor ", senderActor,
                     ", who is not the master; ignored");
        return;
    }
    if (senderActor == c.LocalActor()) return;  // a master never kicks itself, whatever it is called
    // The actor number decides when it was sent; the nickname is compared only without one, as it
    // need not be unique. With actor 3 sent, a namesake with actor 5 stays.
    bool meant = actorNumber ? *actorNumber == c.LocalActor() : playerName == c.Nickname();
    if (!meant) return;
    c.LeaveRoom();
    Toast(wire::kKickedMessage);
    kickNoticeShown_ = true;
}

// ---------------------------------------------------------------- vehicle choice

void GX_NetLobbyManager::SelectVehicle(Dropdown* dropdown) {
    if (!dropdown) return;
    // The car spawner reads the spawned car's name, so the index is turned into that.
    auto cars = GX_PlayerCars::Instance();
    int index = dropdown->value();
    // A missing catalogue or an index outside it leaves the stored choice as it was.
    if (!cars || index < 0 || index >= static_cast<int>(cars->playerCars.size())) {
        Log::Warning("lobby: no catalogue car at index ", index);
        return;
    }
    engine().platform().prefs().SetString(
        keys::kSelectedVehicle, keys::SpawnedName(cars->playerCars[static_cast<size_t>(index)].car.name));
}

}  // namespace gx
