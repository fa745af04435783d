#include "content/scenes/LobbyUi.h"

#include <string>
#include <vector>

#include "content/GameContent.h"
#include "content/ui/UiKit.h"
#include "content/world/ParkourCourses.h"
#include "game/driving/net/GX_NetLobbyManager.h"
#include "game/driving/net/GX_UI_PlayerListLine.h"
#include "game/driving/net/GX_UI_RoomListLine.h"
#include "game/profile/GX_Keys.h"
#include "game/profile/GX_Settings.h"
#include "game/widgets/UIChangeTextOnClickButton.h"
#include "game/widgets/UIInfoDisplayer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Platform.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/net/RoomClient.h"
#include "platform/network/NetworkView.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace gx::content {
namespace {

using namespace theme;

constexpr int kNicknameLimit = 32;  // the room service's default
constexpr int kRoomNameLimit = 64;

// The sprites list lines alternate between.
const std::vector<std::string> kLineBackgrounds = {"ui/list_line_a", "ui/list_line_b"};

GameObject* Panel(Engine& engine, const std::string& name, Transform* parent, Vector2 size = {1200, 820}) {
    return MakePanel(engine, name, parent, {{0.5f, 0.5f}, {0, -20}, size}, kWindow);
}

void Title(Engine& engine, Transform* panel, const std::string& text, float y = 330) {
    MakeLabel(engine, "Title", panel, {{0.5f, 0.5f}, {0, y}, {1100, 90}}, text, kFontTitle);
}

InputField* Field(Engine& engine, const std::string& name, Transform* parent, Place place, int limit) {
    GameObject* o = MakePanel(engine, name, parent, place, kField);
    auto* field = o->AddComponent<InputField>();
    field->targetGraphic = o->GetComponent<Image>();
    field->characterLimit = limit;
    Text* label = MakeLabel(engine, "Text", &o->transform(), Place::Fill(), "", kFontBody, kTextDark);
    field->textComponent = label;
    return field;
}

// A vertical scroll view; returns the content object that holds the lines.
GameObject* ScrollList(Engine& engine, const std::string& name, Transform* parent, Place place) {
    GameObject* list = MakePanel(engine, name, parent, place, kInset);
    auto* scroll = list->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    GameObject* viewport = engine.CreateObject("Viewport", &list->transform());
    auto* viewRect = viewport->AddComponent<RectTransform>();
    viewRect->anchorMin = {0, 0};
    viewRect->anchorMax = {1, 1};
    viewRect->sizeDelta = {0, 0};
    GameObject* content = engine.CreateObject("Content", &viewport->transform());
    auto* contentRect = content->AddComponent<RectTransform>();
    contentRect->anchorMin = {0, 1};
    contentRect->anchorMax = {1, 1};
    contentRect->pivot = {0.5f, 1};
    contentRect->sizeDelta = {0, 0};
    auto* layout = content->AddComponent<VerticalLayoutGroup>();
    layout->spacing = 6;
    layout->paddingTop = layout->paddingBottom = 6;
    layout->paddingLeft = layout->paddingRight = 6;
    scroll->content = contentRect;
    scroll->viewport = viewRect;
    return content;
}

Text* LineLabel(Engine& engine, const std::string& name, Transform* line, Vector2 anchor, float x,
                float width, TextAnchor alignment) {
    Text* label = MakeLabel(engine, name, line, {anchor, {x, 0}, {width, 80}}, "", kFontBody);
    label->alignment = alignment;
    return label;
}

GameObject* MakeRoomListLine(Engine& engine) {
    GameObject* line = engine.CreateObject("RoomListLine");
    auto* rect = line->AddComponent<RectTransform>();
    rect->sizeDelta = {0, 90};
    auto* background = line->AddComponent<Image>();
    background->color = kLine;
    background->cornerRadius = kLineRadius;
    auto* toggle = line->AddComponent<Toggle>();
    toggle->targetGraphic = background;
    auto* room = line->AddComponent<GX_UI_RoomListLine>();
    room->toggle = toggle;
    Transform* t = &line->transform();
    room->RoomNameText = LineLabel(engine, "RoomNameText", t, {0, 0.5f}, 30, 620, TextAnchor::MiddleLeft);
    room->RoomGameModeText =
        LineLabel(engine, "RoomGameModeText", t, {0.5f, 0.5f}, 200, 240, TextAnchor::MiddleCenter);
    room->RoomPlayersText =
        LineLabel(engine, "RoomPlayersText", t, {1, 0.5f}, -40, 200, TextAnchor::MiddleRight);
    return line;
}

GameObject* MakePlayerListLine(Engine& engine) {
    GameObject* line = engine.CreateObject("PlayerListLine");
    line->AddComponent<RectTransform>()->sizeDelta = {0, 90};
    auto* background = line->AddComponent<Image>();
    background->color = kLine;
    background->cornerRadius = kLineRadius;
    auto* player = line->AddComponent<GX_UI_PlayerListLine>();
    Transform* t = &line->transform();
    player->PlayerNameText =
        LineLabel(engine, "PlayerNameText", t, {0, 0.5f}, 30, 620, TextAnchor::MiddleLeft);
    player->PlayerReadyText =
        LineLabel(engine, "PlayerReadyText", t, {1, 0.5f}, -230, 240, TextAnchor::MiddleRight);
    Button* kick = MakeButton(engine, "KickButton", t, {{1, 0.5f}, {-20, 0}, {180, 70}}, "KICK", kDanger);
    kick->onClick.Subscribe(player, &GX_UI_PlayerListLine::KickPlayer);
    player->kickButton = kick;
    return line;
}

// The names must be the ones given to the lobby as roomListEntryTemplate and
// playerListEntryTemplate, or the lists find no line to create.
void RegisterLinePrefabs() {
    Resources::RegisterPrefab(kRoomListLinePrefab, MakeRoomListLine);
    Resources::RegisterPrefab(kPlayerListLinePrefab, MakePlayerListLine);
}

Button* Action(Engine& engine, const std::string& name, Transform* panel, Vector2 at,
               const std::string& label, Color color = kPrimary, Vector2 size = {520, 100}) {
    return MakeButton(engine, name, panel, {{0.5f, 0.5f}, at, size}, label, color);
}

// Binds a button to a lobby operation without arguments.
void Bind(Button* button, GX_NetLobbyManager* lobby, void (GX_NetLobbyManager::*op)()) {
    button->onClick.Subscribe(lobby, op);
}

void BuildStatusLine(Engine& engine, Transform* root, GX_NetLobbyManager* lobby) {
    lobby->connectionStatusText =
        MakeLabel(engine, "ConnectionStatusText", root, {{0, 1}, {40, -40}, {900, 60}}, "", kFontCaption);
    lobby->connectionStatusText->alignment = TextAnchor::MiddleLeft;
    lobby->playerNameText =
        MakeLabel(engine, "PlayerNameText", root, {{1, 1}, {-40, -40}, {800, 60}}, "", kFontCaption);
    lobby->playerNameText->alignment = TextAnchor::MiddleRight;
    lobby->playerNameText->richText = false;
}

void BuildWaitPanels(Engine& engine, Transform* root, GX_NetLobbyManager* lobby) {
    auto wait = [&](const std::string& name, const std::string& text) {
        GameObject* p = Panel(engine, name, root, {900, 300});
        MakeLabel(engine, "Text", &p->transform(), Place::Fill(), text, kFontHeading);
        return p;
    };
    lobby->connectingPanel = wait("ConnectingPanel", "CONNECTING ...");
    lobby->creatingRoomPanel = wait("CreatingRoomPanel", "CREATING ROOM ...");
    lobby->joinRandomRoomPanel = wait("JoinRandomRoomPanel", "JOINING A ROOM ...");
    lobby->joiningPanel = wait("JoiningPanel", "STARTING THE MATCH ...");
}

void BuildLoginPanel(Engine& engine, Transform* root, GX_NetLobbyManager* lobby) {
    GameObject* panel = Panel(engine, "LoginPanel", root, {1000, 600});
    Transform* p = &panel->transform();
    Title(engine, p, "YOUR NAME", 200);
    lobby->playerNameInput =
        Field(engine, "PlayerNameInput", p, {{0.5f, 0.5f}, {0, 40}, {760, 100}}, kNicknameLimit);
    Bind(Action(engine, "LoginButton", p, {0, -150}, "LOG IN", kConfirm), lobby,
         &GX_NetLobbyManager::SubmitNameButton);
    lobby->loginPanel = panel;
}

void BuildSelectionPanel(Engine& engine, Transform* root, GX_NetLobbyManager* lobby, Engine* /*unused*/) {
    GameObject* panel = Panel(engine, "SelectionPanel", root);
    panel->AddComponent<CanvasGroup>();  // the lobby locks it until the client can take a room operation
    Transform* p = &panel->transform();
    Title(engine, p, "ONLINE");
    Bind(Action(engine, "QuickMatchButton", p, {0, 180}, "QUICK MATCH", kConfirm), lobby,
         &GX_NetLobbyManager::QuickMatchingButton);
    Bind(Action(engine, "CreateRoomMenuButton", p, {0, 60}, "CREATE ROOM"), lobby,
         &GX_NetLobbyManager::CreateRoomMenuButton);
    Bind(Action(engine, "ShowRoomsButton", p, {0, -60}, "ROOM LIST"), lobby,
         &GX_NetLobbyManager::ShowRoomsButton);
    Bind(Action(engine, "ChangeNameButton", p, {0, -180}, "CHANGE NAME"), lobby,
         &GX_NetLobbyManager::ChangeNameButton);
    Bind(Action(engine, "MenuButton", p, {0, -300}, "MAIN MENU", kDanger), lobby,
         &GX_NetLobbyManager::MainMenuButton);
    lobby->selectionPanel = panel;
}

void BuildGameModePanel(Engine& engine, Transform* root, GX_NetLobbyManager* lobby) {
    GameObject* panel = Panel(engine, "GameModePanel", root, {900, 760});
    Transform* p = &panel->transform();
    Title(engine, p, "GAME MODE", 290);
    Bind(Action(engine, "FreeModeButton", p, {0, 150}, "FREE ROAM"), lobby,
         &GX_NetLobbyManager::FreeModeButton);
    Bind(Action(engine, "ChaseModeButton", p, {0, 20}, "CHASE"), lobby, &GX_NetLobbyManager::ChaseModeButton);
    Bind(Action(engine, "RaceModeButton", p, {0, -110}, "RACE"), lobby, &GX_NetLobbyManager::RaceModeButton);
    Bind(Action(engine, "ParkourModeButton", p, {0, -240}, "PARKOUR"), lobby,
         &GX_NetLobbyManager::ParkourModeButton);
    lobby->gameModePanel = panel;
}

void BuildCreateRoomPanel(Engine& engine, Transform* root, GX_NetLobbyManager* lobby) {
    GameObject* panel = Panel(engine, "CreateRoomPanel", root);
    Transform* p = &panel->transform();
    Title(engine, p, "CREATE ROOM");
    lobby->roomNameInput =
        Field(engine, "RoomNameInput", p, {{0.5f, 0.5f}, {0, 220}, {760, 100}}, kRoomNameLimit);

    Button* mode = Action(engine, "GameModeButton", p, {0, 110}, "MODE: FREE ROAM");
    lobby->createRoomGameModeButton = mode;
    Bind(mode, lobby, &GX_NetLobbyManager::GameModeMenuButton);

    // A parkour room's course: each click shows the next one.
    Button* courseButton = Action(engine, "CourseButton", p, {0, 0}, "", kCycle, {760, 90});
    auto* course = courseButton->gameObject().AddComponent<UIChangeTextOnClickButton>();
    if (auto courses = LoadParkourCourses())
        for (const ParkourCourseSet::Course& c : courses->courses) {
            lobby->parkourCourses.push_back(c.name);
            course->texts.push_back("COURSE: " + c.name);
        }
    lobby->createRoomCourseButton = course;
    courseButton->gameObject().SetActive(false);  // shown for a parkour room

    MakeLabel(engine, "MaxPlayersLabel", p, {{0.5f, 0.5f}, {-200, -100}, {360, 100}}, "MAX PLAYERS",
              kFontBody);
    GameObject* drop =
        MakePanel(engine, "PlayerCountDropdown", p, {{0.5f, 0.5f}, {160, -100}, {240, 100}}, kField);
    auto* dropdown = drop->AddComponent<Dropdown>();
    dropdown->targetGraphic = drop->GetComponent<Image>();
    Text* caption = MakeLabel(engine, "Caption", &drop->transform(), Place::Fill(), "", kFontLead, kTextDark);
    dropdown->captionText = caption;
    lobby->createRoomPlayerNumberDropdown = dropdown;
    lobby->maxPlayersInput = caption;
    lobby->FillPlayerCountChoices(static_cast<int>(lobby->selectedGameMode));  // until a mode is picked

    Bind(Action(engine, "CreateRoomButton", p, {0, -210}, "CREATE", kConfirm), lobby,
         &GX_NetLobbyManager::CreateRoomButton);
    Bind(Action(engine, "BackButton", p, {0, -330}, "BACK", kDanger), lobby, &GX_NetLobbyManager::BackButton);
    lobby->createRoomPanel = panel;
    BuildGameModePanel(engine, root, lobby);
}

void BuildRoomListPanel(Engine& engine, Transform* root, GX_NetLobbyManager* lobby) {
    GameObject* panel = Panel(engine, "RoomListPanel", root);
    Transform* p = &panel->transform();
    Title(engine, p, "ROOMS");

    Button* filterButton = Action(engine, "FilterButton", p, {-300, 250}, "All", kPrimary, {360, 80});
    auto* filter = filterButton->gameObject().AddComponent<UIChangeTextOnClickButton>();
    filter->texts = {wire::kModeAll, wire::kModeFree, wire::kModeRace, wire::kModeDrift};
    filter->OnClickedButtonEvent.Subscribe(lobby, &GX_NetLobbyManager::ApplyRoomListFilter);
    lobby->roomlistGameModeButton = filter;
    lobby->MPGameModeInput = filterButton->GetComponentInChildren<Text>();

    Button* refresh = Action(engine, "RefreshButton", p, {300, 250}, "REFRESH", kPrimary, {360, 80});
    Bind(refresh, lobby, &GX_NetLobbyManager::RefreshRoomsButton);
    lobby->refreshRoomsButton = refresh;

    lobby->roomListContent = ScrollList(engine, "RoomList", p, {{0.5f, 0.5f}, {0, -20}, {1100, 440}});
    lobby->roomListEntryTemplate = kRoomListLinePrefab;
    Bind(Action(engine, "JoinRoomButton", p, {-280, -330}, "JOIN", kConfirm, {440, 90}), lobby,
         &GX_NetLobbyManager::JoinRoomClicked);
    Bind(Action(engine, "BackButton", p, {280, -330}, "BACK", kDanger, {440, 90}), lobby,
         &GX_NetLobbyManager::BackButton);
    lobby->roomListPanel = panel;
}

void BuildPlayerListPanel(Engine& engine, Transform* root, GX_NetLobbyManager* lobby) {
    GameObject* panel = Panel(engine, "PlayerListPanel", root);
    Transform* p = &panel->transform();
    Title(engine, p, "PLAYERS");
    lobby->playerListContent = ScrollList(engine, "PlayerList", p, {{0.5f, 0.5f}, {0, 40}, {1100, 480}});
    lobby->playerListEntryTemplate = kPlayerListLinePrefab;

    Button* ready = Action(engine, "ReadyButton", p, {-380, -300}, "READY", kConfirm, {340, 100});
    Bind(ready, lobby, &GX_NetLobbyManager::ReadyButton);
    GameObject* mark =
        MakePanel(engine, "ReadyOnImage", &ready->transform(), {{0, 0.5f}, {40, 0}, {44, 44}}, {0, 0, 0, 1});
    mark->GetComponent<Image>()->raycastTarget = false;
    lobby->readyButton = ready;
    lobby->readyOnImage = mark->GetComponent<Image>();

    Button* start = Action(engine, "StartGameButton", p, {0, -300}, "START", kSpecial, {340, 100});
    Bind(start, lobby, &GX_NetLobbyManager::StartGameButton);
    start->gameObject().SetActive(false);  // the room's rules show it
    lobby->startGameButton = start;

    Bind(Action(engine, "LeaveButton", p, {380, -300}, "LEAVE", kDanger, {340, 100}), lobby,
         &GX_NetLobbyManager::LeaveRoom);
    lobby->playerListPanel = panel;
}

void BuildKickPanel(Engine& engine, Transform* root, GX_NetLobbyManager* lobby) {
    GameObject* panel =
        MakePanel(engine, "KickPlayerPanel", root, {{0.5f, 0.5f}, {0, 0}, {900, 400}}, kAlertWindow);
    Transform* p = &panel->transform();
    Text* question = MakeLabel(engine, "Text", p, {{0.5f, 0.5f}, {0, 80}, {860, 120}}, "", kFontHeading);
    question->richText = false;
    Bind(Action(engine, "KickButton", p, {-210, -100}, "KICK", kDanger, {380, 100}), lobby,
         &GX_NetLobbyManager::KickPlayer);
    Bind(Action(engine, "CancelButton", p, {210, -100}, "CANCEL", kPrimary, {380, 100}), lobby,
         &GX_NetLobbyManager::CancelKickButton);
    panel->SetActive(false);
    lobby->kickPlayerPanel = panel;
}

// Copies the server address and the application's identity into the lobby before any screen can
// start a connection.
void SetConnection(GX_NetLobbyManager* lobby) {
    ServerAddress address = RoomServerAddress();
    lobby->connectHost = address.host;
    // The port has to be within 0 to 65535 already, as the cast keeps only the low 16 bits: 65616
    // would turn into 80.
    lobby->connectPort = static_cast<uint16_t>(address.port);
    // Without settings the lobby keeps its own default id and version.
    if (auto settings = GX_Settings::Instance()) {
        lobby->appId = settings->networkAppId;
        lobby->appVersion = settings->networkVersion;
    }
}

}  // namespace

// Returns the canvas switched off; the lobby manager is a component on it and goes with it.
GameObject* BuildLobby(Engine& engine) {
    // Done before the lobby exists, so its template names resolve from the start.
    RegisterLinePrefabs();
    GameObject* canvas = MakeCanvas(engine, "LobbyCanvas", 10);
    auto* view = canvas->AddComponent<NetworkView>();
    view->viewId = kLobbyViewId;
    view->synchronization = NetworkView::Sync::Off;
    auto* lobby = canvas->AddComponent<GX_NetLobbyManager>();
    lobby->listItemBackgrounds = kLineBackgrounds;
    SetConnection(lobby);

    Transform* root = &canvas->transform();
    BuildStatusLine(engine, root, lobby);
    BuildWaitPanels(engine, root, lobby);
    BuildLoginPanel(engine, root, lobby);
    BuildSelectionPanel(engine, root, lobby, &engine);
    BuildCreateRoomPanel(engine, root, lobby);
    BuildRoomListPanel(engine, root, lobby);
    BuildPlayerListPanel(engine, root, lobby);
    BuildKickPanel(engine, root, lobby);
    // Runs after all the builders, because it works on the panel pointers they store.
    lobby->CloseMenuAll();
    // The mode panel is closed separately, so that it starts hidden whatever CloseMenuAll covers.
    if (GameObject* modes = lobby->gameModePanel.get()) modes->SetActive(false);
    canvas->SetActive(false);  // the home screen opens it
    return canvas;
}

}  // namespace gx::content
