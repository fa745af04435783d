#include "game/driving/net/GX_NetLobbyManager.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/driving/net/GX_UI_PlayerListLine.h"
#include "game/driving/net/GX_UI_RoomListLine.h"
#include "game/flow/PersistentCarrier.h"
#include "game/profile/GX_Keys.h"
#include "game/widgets/GX_UIInformer.h"
#include "game/widgets/UIChangeTextOnClickButton.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/net/RoomClient.h"
#include "platform/network/NetworkSystem.h"
#include "platform/network/NetworkView.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/vehicle/VehiclePackage.h"
#include "server/NetHarness.h"
#include "support/EngineFixture.h"

namespace gx::test {
namespace {

Text* Label(Engine& e, const std::string& name, GameObject* parent) {
    return e.CreateObject(name, &parent->transform())->AddComponent<Text>();
}

// The lobby finds its line prefabs by these names, so they must match the template fields set in
// MakeLobby. The registration is static, and OtherGame relies on the one the fixture has already
// made.
void RegisterLinePrefabs() {
    Resources::RegisterPrefab("Test/RoomLine", [](Engine& e) {
        GameObject* o = e.CreateObject("RoomLine");
        o->AddComponent<Image>();
        auto* line = o->AddComponent<GX_UI_RoomListLine>();
        line->toggle = o->AddComponent<Toggle>();
        line->RoomNameText = Label(e, "Name", o);
        line->RoomGameModeText = Label(e, "Mode", o);
        line->RoomPlayersText = Label(e, "Players", o);
        return o;
    });
    Resources::RegisterPrefab("Test/PlayerLine", [](Engine& e) {
        GameObject* o = e.CreateObject("PlayerLine");
        o->AddComponent<Image>();
        auto* line = o->AddComponent<GX_UI_PlayerListLine>();
        line->PlayerNameText = Label(e, "Name", o);
        line->PlayerReadyText = Label(e, "Ready", o);
        line->kickButton = e.CreateObject("Kick", &o->transform())->AddComponent<Button>();
        return o;
    });
}

// Builds a list entry as the service would report it; a null mode leaves the mode property out
// altogether.
RoomInfo Room(const std::string& name, uint8_t players, uint8_t max, const char* mode = "free") {
    RoomInfo r;
    r.name = name;
    r.playerCount = players;
    r.maxPlayers = max;
    if (mode) r.customProperties[wire::kRoomGameMode] = std::string(mode);
    return r;
}

// The scenes the lobby names or loads.
void PrepareScenes(Engine& e) {
    e.System<NetworkSystem>();
    e.RegisterScene(0, "Scenes/Start.unity", [](Engine&) {});
    e.RegisterScene(1, "Scenes/Menus/Dealer.unity", [](Engine&) {});
    e.RegisterScene(2, "Scenes/City.unity", [](Engine&) {});
    e.LoadScene("Scenes/Start.unity");
}

// The lobby with the controls its rules touch, inactive until the test enables it.
GX_NetLobbyManager* MakeLobby(Engine& e) {
    GameObject* root = e.CreateObject("Lobby");
    // Deactivated before any component is added, so the lobby's start-up code cannot run while its
    // fields are still unset.
    root->SetActive(false);
    auto child = [&](const std::string& name) { return e.CreateObject(name, &root->transform()); };
    root->AddComponent<NetworkView>()->viewId = 1;
    auto* lobby = root->AddComponent<GX_NetLobbyManager>();
    for (auto* panel :
         {&lobby->connectingPanel, &lobby->loginPanel, &lobby->selectionPanel, &lobby->gameModePanel,
          &lobby->createRoomPanel, &lobby->roomListPanel, &lobby->playerListPanel, &lobby->joiningPanel})
        *panel = child("Panel");
    lobby->kickPlayerPanel = child("KickPanel");
    Label(e, "Question", lobby->kickPlayerPanel.get());
    lobby->roomListContent = child("Rooms");
    lobby->playerListContent = child("Players");
    lobby->roomListEntryTemplate = "Test/RoomLine";
    lobby->playerListEntryTemplate = "Test/PlayerLine";
    // Two distinct sprite names let a test tell from a line's Image whether it was counted as even
    // or odd.
    lobby->listItemBackgrounds = {"even", "odd"};
    lobby->roomNameInput = child("RoomName")->AddComponent<InputField>();
    lobby->playerNameInput = child("Nickname")->AddComponent<InputField>();
    GameObject* modeButton = child("ModeButton");
    lobby->createRoomGameModeButton = modeButton->AddComponent<Button>();
    Label(e, "ModeCaption", modeButton);
    lobby->createRoomPlayerNumberDropdown = child("Count")->AddComponent<Dropdown>();
    // The maximum is read from this text, which is also the dropdown's caption. Tests can
    // therefore type any value here, even one the dropdown does not offer.
    lobby->maxPlayersInput = Label(e, "Caption", &lobby->createRoomPlayerNumberDropdown->gameObject());
    lobby->createRoomPlayerNumberDropdown->captionText = lobby->maxPlayersInput;
    GameObject* filter = child("Filter");
    filter->AddComponent<Button>();
    Label(e, "FilterText", filter);
    auto* cycle = filter->AddComponent<UIChangeTextOnClickButton>();
    // The position in this list is the filter: 0 shows every room, 1 free, 2 race and 3 drift. The
    // fourth click wraps round to 0.
    cycle->texts = {"All", "free", "race", "drift"};
    cycle->OnClickedButtonEvent.Subscribe(lobby,
                                          &GX_NetLobbyManager::ApplyRoomListFilter);  // as the scene binds it
    lobby->roomlistGameModeButton = cycle;
    lobby->startGameButton = child("Start")->AddComponent<Button>();
    lobby->readyOnImage = child("ReadyOn")->AddComponent<Image>();
    return lobby;
}

// The lobby with the controls its rules touch, on an offline room client.
class LobbyManagerTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        RegisterLinePrefabs();
        PrepareScenes(*engine);
        lobby = MakeLobby(*engine);
        root = &lobby->gameObject();
    }

    RoomClient& client() { return platform->room(); }
    // Offline: every operation is answered locally, as a room holding only this player.
    void Offline() {
        // Name and offline mode are in place before the lobby is activated, so its start-up
        // already finds them. Once the root is active, calling this again is harmless, and one
        // test does so in a loop.
        platform->prefs().SetString(keys::kNickname, "Alice");
        client().SetOfflineMode(true);
        root->SetActive(true);
        Frames(2);  // welcomed, then in the lobby
    }
    std::vector<GameObject*> Lines(GameObject* content) {
        std::vector<GameObject*> out;
        // Destroyed objects remain children until the engine removes them, so lines on their way
        // out are skipped.
        for (Transform* t : content->transform().children())
            if (!t->gameObject().destroying()) out.push_back(&t->gameObject());
        return out;
    }
    std::vector<std::string> ShownRooms() {
        std::vector<std::string> out;
        for (GameObject* o : Lines(lobby->roomListContent.get()))
            if (o->activeSelf()) out.push_back(o->GetComponent<GX_UI_RoomListLine>()->RoomName());
        return out;
    }
    void ClickFilter(int times) {
        for (int i = 0; i < times; ++i) lobby->roomlistGameModeButton->OnClickButton();
    }

    GameObject* root = nullptr;
    GX_NetLobbyManager* lobby = nullptr;
};

TEST_F(LobbyManagerTest, StartUpFillsTheFieldsAndNameFromIndexKeepsTheSceneName) {
    root->SetActive(true);
    EXPECT_EQ(lobby->playerNameInput->text(), "");  // nothing saved yet
    const std::string room = lobby->roomNameInput->text();
    // rfind from position 0 is a starts-with check; the five characters of "Room_" are then
    // skipped to read the number, which has to stay below 10000.
    ASSERT_EQ(room.rfind("Room_", 0), 0u) << room;
    EXPECT_LT(std::stoi(room.substr(5)), 10000);
    // The scene was registered as "Scenes/Menus/Dealer.unity", so both the folders and the
    // extension have to be stripped.
    EXPECT_EQ(lobby->NameFromIndex(1), "Dealer");
    EXPECT_EQ(lobby->NameFromIndex(0), "Start");
}

TEST_F(LobbyManagerTest, RoomListKeepsOpenVisibleRoomsFullestFirst) {
    root->SetActive(true);
    // The closed and the hidden room have 5 and 6 players, so if either slipped through it would
    // land in the middle of the list and break the expected order.
    RoomInfo closed = Room("closed", 5, 8);
    closed.isOpen = false;
    RoomInfo hidden = Room("hidden", 6, 8);
    hidden.isVisible = false;
    lobby->OnRoomListUpdate({Room("two", 2, 8), Room("seven", 7, 8), closed, hidden, Room("four", 4, 8)});
    EXPECT_EQ(ShownRooms(), (std::vector<std::string>{"seven", "four", "two"}));

    // A later update closes one and removes another; the rest stay cached.
    RoomInfo gone = Room("seven", 0, 8);
    gone.removedFromList = true;
    RoomInfo nowClosed = Room("two", 2, 8);
    nowClosed.isOpen = false;
    lobby->OnRoomListUpdate({gone, nowClosed});
    EXPECT_EQ(ShownRooms(), (std::vector<std::string>{"four"}));
    // The room that closed must leave the cache as well, not just the display.
    EXPECT_EQ(lobby->cachedRoomList.size(), 1u);
}

TEST_F(LobbyManagerTest, FilterIndexSelectsTheMode) {
    root->SetActive(true);
    lobby->OnRoomListUpdate({Room("f", 3, 8, "free"), Room("r", 2, 8, "race"), Room("d", 1, 8, "drift"),
                             Room("c", 4, 8, "chase")});
    EXPECT_EQ(ShownRooms().size(), 4u);  // index 0: all
    ClickFilter(2);
    EXPECT_EQ(ShownRooms(), (std::vector<std::string>{"r"}));
    ClickFilter(1);
    EXPECT_EQ(ShownRooms(), (std::vector<std::string>{"d"}));
    // The filter holds across list updates.
    lobby->OnRoomListUpdate({Room("d2", 6, 8, "drift")});
    // The new room is merged with the cached one and the order is worked out again: six players
    // come before one.
    EXPECT_EQ(ShownRooms(), (std::vector<std::string>{"d2", "d"}));
    ClickFilter(1);
    // Four rooms from the first update and one from the second.
    EXPECT_EQ(ShownRooms().size(), 5u);
}

TEST_F(LobbyManagerTest, RoomLinesShowNamesLiterallyAndAFullRoomInGrey) {
    root->SetActive(true);
    lobby->OnRoomListUpdate({Room("<color=red>X", 8, 8, "<b>free"), Room("open", 1, 8)});
    Frame();
    auto lines = Lines(lobby->roomListContent.get());
    ASSERT_EQ(lines.size(), 2u);
    auto* full = lines[0]->GetComponent<GX_UI_RoomListLine>();
    auto runs = full->RoomNameText->Runs();
    // Text that was parsed as markup would be split up or lose its tag. A single white run holding
    // the tag itself shows that the name is drawn literally.
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text, "<color=red>X");
    EXPECT_EQ(runs[0].color, Color::White());
    EXPECT_EQ(full->RoomGameModeText->displayedText(), "<b>free");

    auto players = full->RoomPlayersText->Runs();
    // Here markup is wanted: the count of a full room is its own grey run and the rest of "8/8"
    // follows in another. A room with space left uses plain text, as the "1/8" below shows.
    ASSERT_GE(players.size(), 2u);
    EXPECT_EQ(players[0].text, "8");
    Color gray;
    ASSERT_TRUE(Text::ParseColor("gray", gray));
    EXPECT_EQ(players[0].color, gray);
    EXPECT_EQ(full->RoomPlayersText->displayedText(), "8/8");
    EXPECT_EQ(lines[1]->GetComponent<GX_UI_RoomListLine>()->RoomPlayersText->text, "1/8");

    // Backgrounds alternate from the first sprite, counting lines from 0.
    EXPECT_EQ(lines[0]->GetComponent<Image>()->sprite, "even");
    EXPECT_EQ(lines[1]->GetComponent<Image>()->sprite, "odd");
}

TEST_F(LobbyManagerTest, PickingALineLocksItAndReleasesTheLastOne) {
    root->SetActive(true);
    lobby->OnRoomListUpdate({Room("a", 2, 8), Room("b", 1, 8)});
    auto lines = Lines(lobby->roomListContent.get());
    auto* first = lines[0]->GetComponent<GX_UI_RoomListLine>();
    auto* second = lines[1]->GetComponent<GX_UI_RoomListLine>();
    first->toggle->SetIsOn(true);
    // Selecting the second line locks its toggle, so that it cannot be clicked off, and has to
    // unlock and clear the first. Otherwise two lines would look selected.
    lobby->RoomToggleClicked(second);
    EXPECT_EQ(lobby->selectedRoomName, "b");
    EXPECT_FALSE(second->toggle->interactable);
    EXPECT_TRUE(first->toggle->interactable);
    EXPECT_FALSE(first->toggle->isOn());
}

TEST_F(LobbyManagerTest, RoomTypeFillsThePlayerCountChoices) {
    struct Case {
        int type;
        size_t options;
        std::string caption;
    };
    for (const Case& c :
         {Case{0, 15, "16"}, Case{1, 7, "8"}, Case{2, 15, "16"}, Case{3, 7, "8"}, Case{4, 0, ""}}) {
        lobby->CreateRoomPanelChangeGameMode(c.type);
        Dropdown* d = lobby->createRoomPlayerNumberDropdown.get();
        EXPECT_EQ(d->options.size(), c.options) << "type " << c.type;
        EXPECT_EQ(lobby->maxPlayersInput->text, c.caption) << "type " << c.type;
        if (c.options) {
            EXPECT_EQ(d->options.front(), "2");
        }
        EXPECT_EQ(lobby->_selectedGameMode, c.type);
        EXPECT_TRUE(lobby->createRoomPanel->activeSelf());
    }
    lobby->NullGameMode();
    EXPECT_FALSE(lobby->_selectedGameMode.has_value());
    lobby->SelectGameMode(1);
    lobby->SelectGameMode(5);  // not a mode this game creates
    EXPECT_EQ(lobby->selectedGameMode, wire::MPGameMode::Chase);
}

TEST_F(LobbyManagerTest, MaxPlayersParseAsAByteAndFreeRoomsClamp) {
    struct Case {
        int mode;
        std::string typed;
        int expected;
    };
    // Text that is no byte counts as 0, and free rooms (mode 0) are then held between 1 and 16.
    // "abc" gives 0 and becomes 1, and 20 becomes 16. "300" does not fit a byte and also becomes
    // 1; had it wrapped to 44, the result would be 16. Mode 1 is not clamped, so 20 stays 20 and
    // "x" stays 0.
    for (const Case& c : {Case{0, "abc", 1}, Case{0, "20", 16}, Case{0, " 8 ", 8}, Case{0, "300", 1},
                          Case{1, "20", 20}, Case{1, "x", 0}}) {
        Offline();
        lobby->SelectGameMode(c.mode);
        lobby->maxPlayersInput->text = c.typed;
        lobby->CreateRoomButton();
        Frames(2);
        ASSERT_TRUE(client().InRoom()) << c.typed;
        const CurrentRoom* room = client().Room();
        EXPECT_EQ(room->maxPlayers, c.expected) << "mode " << c.mode << " \"" << c.typed << "\"";
        EXPECT_EQ(GetProperty<std::string>(room->customProperties, wire::kScene, ""), "Dealer");
        // The fallback of 0 differs from the expected -1, so a missing property fails the check
        // too.
        EXPECT_EQ(GetProperty<int32_t>(room->customProperties, wire::kMapIndex, 0), -1);
        EXPECT_EQ(room->lobbyProperties, (std::vector<std::string>{"scene", "room_game_mode", "map_index"}));
        // The next pass creates another room, which needs the client back in the lobby.
        lobby->LeaveRoom();
        Frames(2);
    }
}

TEST_F(LobbyManagerTest, AParkourRoomIsMadeOnTheChosenCourseForUpToEightPlayers) {
    GameObject* choice = engine->CreateObject("Course", &root->transform());
    choice->AddComponent<Button>();
    Label(*engine, "CourseText", choice);
    auto* cycle = choice->AddComponent<UIChangeTextOnClickButton>();
    cycle->texts = {"COURSE: A", "COURSE: B", "COURSE: C"};
    lobby->parkourCourses = {"A", "B", "C"};
    lobby->createRoomCourseButton = cycle;
    choice->SetActive(false);
    struct Case {
        wire::MPGameMode mode;
        int clicks;  // on the course choice
        std::string typed;
        std::string modeText;
        int mapIndex;
        int maxPlayers;
    };
    using M = wire::MPGameMode;
    // Shown again after another mode, the choice starts over from the first course.
    for (const Case& c : {Case{M::Parkour, 0, "8", "parkour", 0, 8},
                          Case{M::Parkour, 2, "16", "parkour", 2, 8}, Case{M::Free, 1, "8", "free", -1, 8},
                          Case{M::Parkour, 3, "4", "parkour", 0, 4}, Case{M::Race, 1, "8", "race", -1, 8}}) {
        SCOPED_TRACE(c.modeText + " after " + std::to_string(c.clicks) + " clicks");
        Offline();
        lobby->ChooseRoomMode(c.mode);
        EXPECT_EQ(choice->activeSelf(), c.mode == M::Parkour)
            << "the course is chosen for parkour rooms only";
        for (int i = 0; i < c.clicks; ++i) cycle->OnClickButton();
        lobby->maxPlayersInput->text = c.typed;
        lobby->CreateRoomButton();
        Frames(2);
        ASSERT_TRUE(client().InRoom());
        const CurrentRoom* room = client().Room();
        EXPECT_EQ(GetProperty<std::string>(room->customProperties, wire::kRoomGameMode, ""), c.modeText);
        EXPECT_EQ(GetProperty<int32_t>(room->customProperties, wire::kMapIndex, 99), c.mapIndex);
        EXPECT_EQ(room->maxPlayers, c.maxPlayers);
        lobby->LeaveRoom();
        Frames(2);
    }
}

TEST_F(LobbyManagerTest, StartButtonRulesForALoneMaster) {
    Offline();
    struct Case {
        const char* mode;
        bool shownWhenReady;
    };
    // A lone ready player may start a free room, but a race needs company, so there the button has
    // to stay hidden.
    for (const Case& c : {Case{"free", true}, Case{"race", false}}) {
        RoomOptions options;
        // The room is created on the client directly, so the mode comes from this property and not
        // from the lobby's own selection.
        options.customProperties[wire::kRoomGameMode] = std::string(c.mode);
        client().CreateRoom("solo", options);
        Frames(2);
        ASSERT_TRUE(lobby->playerListPanel->activeSelf());
        EXPECT_FALSE(lobby->startGameButton->gameObject().activeSelf()) << c.mode << ": not ready yet";
        // The ready mark is black until the player is ready and mid-grey afterwards.
        EXPECT_EQ(lobby->readyOnImage->color, (Color{0, 0, 0, 1}));
        lobby->ReadyButton();
        Frames(2);
        EXPECT_EQ(lobby->startGameButton->gameObject().activeSelf(), c.shownWhenReady) << c.mode;
        EXPECT_EQ(lobby->readyOnImage->color, (Color{0.5f, 0.5f, 0.5f, 1}));
        lobby->LeaveRoom();
        Frames(2);
        // Leaving resets what the room saw of us.
        EXPECT_FALSE(GetProperty<bool>(client().LocalPlayerProperties(), wire::kReady, true));
        EXPECT_EQ(GetProperty<int32_t>(client().LocalPlayerProperties(), wire::kSpawnPoint, 0),
                  wire::kNoSpawnPoint);
    }
}

TEST_F(LobbyManagerTest, StartInAChaseRoomStopsAtTheJoiningPanel) {
    Offline();
    lobby->SelectGameMode(1);
    lobby->maxPlayersInput->text = "4";
    lobby->CreateRoomButton();
    Frames(2);
    lobby->StartGameButton();
    EXPECT_FALSE(lobby->joiningPanel->activeSelf());  // it waits a frame first
    Frames(3);
    EXPECT_TRUE(lobby->joiningPanel->activeSelf());
    EXPECT_TRUE(client().InRoom());
    EXPECT_TRUE(client().Room()->isOpen);
    // Still the scene at index 0: in a chase room the joining panel appears, but no match scene is
    // loaded and the room is not closed.
    EXPECT_EQ(engine->activeScene().buildIndex, 0);
}

TEST_F(LobbyManagerTest, PlayerLinesNumberFromZeroAndOnlyTheMasterSeesKickButtons) {
    Offline();
    client().CreateRoom("solo", {});
    Frames(2);
    // A second line as a room of two would show it: the local player is master.
    GameObject* o = engine->Instantiate("Test/PlayerLine", &lobby->playerListContent->transform());
    auto* other = o->GetComponent<GX_UI_PlayerListLine>();
    // The next actor number belongs to nobody in this offline room, so the line counts as another
    // player's.
    other->Register(client().LocalActor() + 1, "Bravo");
    // Raising the event makes the existing lines refresh their number, background and kick button,
    // as a change of players would.
    lobby->OnPlayerListUpdated.Raise();
    auto lines = Lines(lobby->playerListContent.get());
    ASSERT_EQ(lines.size(), 2u);
    auto* self = lines[0]->GetComponent<GX_UI_PlayerListLine>();
    EXPECT_EQ(self->PlayerNameText->text, "0. Alice");
    EXPECT_EQ(other->PlayerNameText->text, "1. Bravo");
    EXPECT_EQ(lines[1]->GetComponent<Image>()->sprite, "odd");
    EXPECT_FALSE(self->kickButton->gameObject().activeSelf());
    EXPECT_TRUE(other->kickButton->gameObject().activeSelf());

    // The line's button only opens the question and stores the name and actor number; nobody is
    // removed until the kick is confirmed. Cancelling clears the actor number to 0.
    other->KickPlayer();
    EXPECT_TRUE(lobby->kickPlayerPanel->activeSelf());
    EXPECT_EQ(lobby->kickPlayerName, "Bravo");
    EXPECT_EQ(lobby->kickPlayerActor, client().LocalActor() + 1);
    Text* question = lobby->kickPlayerPanel->GetComponentInChildren<Text>();
    EXPECT_EQ(question->text, "Kick Player Bravo?");
    // The question contains a name typed by a player, so markup has to be off or a name with tags
    // would change how it looks.
    EXPECT_FALSE(question->richText);
    lobby->CancelKickButton();
    EXPECT_FALSE(lobby->kickPlayerPanel->activeSelf());
    EXPECT_EQ(lobby->kickPlayerActor, 0);
}

TEST_F(LobbyManagerTest, RefusalsThePlayerMustKnowAreToasts) {
    GameObject* informer = engine->CreateObject("Informer");
    Text* toast = engine->CreateObject("Text", &informer->transform())->AddComponent<Text>();
    informer->AddComponent<GX_UIInformer>()->infoText = toast;
    root->SetActive(true);
    Frame();

    lobby->playerNameInput->SetText("  ");
    lobby->SubmitNameButton();  // not online yet: the login path
    EXPECT_EQ(toast->text, GX_NetLobbyManager::kInvalidPlayerName);
    // The blank name is refused before any connection is tried.
    EXPECT_EQ(client().State(), ClientState::Disconnected);

    lobby->CreateRoomButton();  // not connected
    EXPECT_EQ(toast->text, GX_NetLobbyManager::kCannotJoinOrCreate);

    // A ready lone master of a free room presses start, but the scene has no scene loader.
    Offline();
    RoomOptions free;
    free.customProperties[wire::kRoomGameMode] = std::string(wire::kModeFree);
    client().CreateRoom("solo", free);
    Frames(2);
    lobby->ReadyButton();
    lobby->StartGameButton();
    Frames(3);
    EXPECT_EQ(toast->text, GX_NetLobbyManager::kCannotStartMatch);
    EXPECT_TRUE(lobby->playerListPanel->activeSelf()) << "back to the room, not stuck on STARTING";
    // A failed start must not leave the room shut, or nobody could join it any more.
    EXPECT_TRUE(client().Room()->isOpen);
}

// One more game on this machine: its own platform, engine and lobby.
struct OtherGame {
    // The engine keeps a reference to the platform, so the platform is declared first: members are
    // destroyed in reverse order and the engine goes before it.
    std::unique_ptr<Platform> platform = Platform::CreateHeadless();
    std::unique_ptr<Engine> engine = std::make_unique<Engine>(*platform);
    GX_NetLobbyManager* lobby = nullptr;
    OtherGame() {
        PrepareScenes(*engine);
        lobby = MakeLobby(*engine);
    }
};

// The fixture's lobby and any other games against the real room service on loopback.
class LobbyRoomTest : public LobbyManagerTest {
protected:
    void SetUp() override {
        LobbyManagerTest::SetUp();
        ASSERT_TRUE(harness.started) << harness.startError;
    }
    void TearDown() override {
        // The static loader may hold a pointer into this test's engine, so it is cleared before
        // that engine goes away. The other games are closed next, ahead of the base fixture.
        PersistentCarrier::networkLevelLoader = nullptr;
        others.clear();
        LobbyManagerTest::TearDown();
    }

    // Steps the service, the fixture's game and the other games in turn until the condition holds
    // or the real-time limit passes. The condition is tested after a pass, so even one that is
    // already true costs a frame.
    bool RunUntil(const std::function<bool()>& done, double seconds = 5.0) {
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            harness.service.Service(1);
            Frame();
            for (auto& g : others) g->engine->Advance(1.0 / 60.0);
            if (done()) return true;
        }
        return false;
    }
    void RunFor(double seconds) {
        // The condition never holds, so this runs for the full time; it is used to give an
        // unwanted effect the chance to show up.
        RunUntil([] { return false; }, seconds);
    }

    // Logs `l` in as the main menu does and waits until it is in the lobby.
    void GoOnline(GX_NetLobbyManager* l, const std::string& nickname) {
        l->engine().platform().prefs().SetString(keys::kNickname, nickname);
        // Has to be set before Login; the name goes into the preferences of that game's own
        // platform, so several games can log in under different names.
        l->connectPort = harness.service.Port();
        l->gameObject().SetActive(true);
        l->Login();
        // An ASSERT macro returns from the function it stands in, which is why these helpers are
        // void; a failure ends the helper and not the test that called it.
        ASSERT_TRUE(RunUntil([&] { return l->client().InLobby(); })) << nickname;
    }
    GX_NetLobbyManager* Other(const std::string& nickname) {
        others.push_back(std::make_unique<OtherGame>());
        GX_NetLobbyManager* l = others.back()->lobby;
        GoOnline(l, nickname);
        return l;
    }
    void CreateRoom(wire::MPGameMode mode) {
        lobby->ChooseRoomMode(mode);
        lobby->roomNameInput->SetText("Patrol");
        lobby->CreateRoomButton();
        ASSERT_TRUE(RunUntil([&] { return client().InRoom(); }));
    }
    void Join(GX_NetLobbyManager* l) {
        // Names the room directly, as if its line had been picked, so the test need not wait for
        // the room list to arrive.
        l->selectedRoomName = "Patrol";
        l->JoinRoomClicked();
        ASSERT_TRUE(RunUntil([&] { return l->client().InRoom(); }));
    }
    bool MasterSees(size_t players) {
        // Both the player table and the visible lines have to agree, since the two could be
        // updated at different moments.
        return lobby->playersInRoom.size() == players && lobby->playerListEntries.size() == players;
    }
    int32_t ActorOf(GX_NetLobbyManager* l) { return l->client().LocalActor(); }
    void SendKickCall(std::vector<NetValue> args) {
        // Goes out from the master's own view and bypasses the panel, so the arguments can be
        // malformed. Target All includes the sender, so the master receives its own call as well.
        root->GetComponent<NetworkView>()->RPC(wire::kKickPlayerRPC.name, RpcTarget::All, std::move(args));
    }

    // Declared before the other games, so the service outlives them on destruction.
    NetHarness harness;
    std::vector<std::unique_ptr<OtherGame>> others;
};

TEST_F(LobbyRoomTest, TwoPlayersOfOneNameBothReadyAndOnlyTheKickedOneLeaves) {
    GoOnline(lobby, "Alice");
    CreateRoom(wire::MPGameMode::Free);
    GX_NetLobbyManager* first = Other("Bravo");
    // The second player deliberately has the same nickname, so lines, readiness and kicks must go
    // by actor number.
    GX_NetLobbyManager* second = Other("Bravo");
    Join(first);
    Join(second);
    ASSERT_TRUE(RunUntil([&] { return MasterSees(3); }));

    for (GX_NetLobbyManager* l : {lobby, first, second}) l->ReadyButton();
    // If readiness were matched by name, one of the two Bravo lines could stay unready and the
    // start button would never appear.
    ASSERT_TRUE(RunUntil([&] { return lobby->startGameButton->gameObject().activeSelf(); }))
        << "every line must show its own player ready";
    for (int32_t actor : {ActorOf(lobby), ActorOf(first), ActorOf(second)}) {
        GX_UI_PlayerListLine* line = lobby->playerListEntries.at(actor).get();
        EXPECT_EQ(line->PlayerReadyText->text, "Ready") << "actor " << actor;
        EXPECT_EQ(line->kickButton->gameObject().activeSelf(), actor != ActorOf(lobby)) << "actor " << actor;
    }

    lobby->playerListEntries.at(ActorOf(second))->KickPlayer();  // its line's kick button
    EXPECT_EQ(lobby->kickPlayerPanel->GetComponentInChildren<Text>()->text, "Kick Player Bravo?");
    lobby->KickPlayer();
    ASSERT_TRUE(RunUntil([&] { return !second->client().InRoom() && MasterSees(2); }));
    // Extra time in which a kick aimed at the name would also have removed the other Bravo.
    RunFor(0.3);
    EXPECT_TRUE(first->client().InRoom()) << "the other Bravo stays";
    EXPECT_EQ(lobby->playerListEntries.count(ActorOf(first)), 1u);
    EXPECT_FALSE(lobby->kickPlayerPanel->activeSelf());
}

TEST_F(LobbyRoomTest, AKickCallWithoutAnActorNumberNamesThePlayerButNeverTheMaster) {
    // The master shares its name with the player who is to be kicked, so a kick by name alone
    // matches both of them.
    GoOnline(lobby, "Bravo");
    CreateRoom(wire::MPGameMode::Free);
    GX_NetLobbyManager* namesake = Other("Bravo");
    GX_NetLobbyManager* charlie = Other("Charlie");
    Join(namesake);
    Join(charlie);
    ASSERT_TRUE(RunUntil([&] { return MasterSees(3); }));

    // The name is valid but the second argument is text where the actor number belongs. The whole
    // call has to be dropped and not fall back to the name.
    SendKickCall({std::string("Charlie"), std::string("not a number")});
    RunFor(0.3);
    EXPECT_TRUE(charlie->client().InRoom()) << "a malformed call is ignored";

    SendKickCall({std::string("Bravo")});  // as an older client sends it
    ASSERT_TRUE(RunUntil([&] { return !namesake->client().InRoom(); }));
    RunFor(0.3);
    EXPECT_TRUE(client().InRoom()) << "the master sent it";
    EXPECT_TRUE(charlie->client().InRoom());
}

TEST_F(LobbyRoomTest, ARaceRoomFromTheModeButtonStartsWithTwoReadyPlayersAndCloses) {
    GoOnline(lobby, "Alice");
    lobby->RaceModeButton();
    Dropdown* counts = lobby->createRoomPlayerNumberDropdown.get();
    ASSERT_EQ(counts->options.size(), 15u);
    EXPECT_EQ(counts->options.front(), "2");
    EXPECT_EQ(lobby->maxPlayersInput->text, "16");
    EXPECT_EQ(lobby->createRoomGameModeButton->GetComponentInChildren<Text>()->text, "MODE: RACE");
    EXPECT_TRUE(lobby->createRoomPanel->activeSelf());
    lobby->roomNameInput->SetText("Patrol");
    lobby->CreateRoomButton();
    ASSERT_TRUE(RunUntil([&] { return client().InRoom(); }));
    EXPECT_EQ(GetProperty<std::string>(client().Room()->customProperties, wire::kRoomGameMode, ""), "race");
    EXPECT_EQ(client().Room()->maxPlayers, 16);

    lobby->ReadyButton();
    RunFor(0.2);
    EXPECT_FALSE(lobby->startGameButton->gameObject().activeSelf()) << "no race alone";

    GX_NetLobbyManager* bravo = Other("Bravo");
    Join(bravo);
    bravo->ReadyButton();
    ASSERT_TRUE(RunUntil([&] { return lobby->startGameButton->gameObject().activeSelf(); }));

    engine->CreateObject("Carrier")->AddComponent<PersistentCarrier>();
    NetworkSystem* net = &engine->System<NetworkSystem>();
    PersistentCarrier::networkLevelLoader = [net](int scene) { net->LoadLevel(scene); };
    lobby->StartGameButton();
    ASSERT_TRUE(RunUntil([&] {
        return engine->activeScene().buildIndex == wire::kMatchSceneIndex &&
               others[0]->engine->activeScene().buildIndex == wire::kMatchSceneIndex;
    }));
    EXPECT_FALSE(client().Room()->isOpen) << "late joiners cannot join a race";
    EXPECT_EQ(engine->System<VehiclePackage>().BehaviorPresetIndex(),
              GX_NetLobbyManager::kRaceBehaviorPreset);
}

TEST_F(LobbyRoomTest, RenamingWhileOnlineRefusesABlankOrOverlongNameWithAToast) {
    GameObject* informer = engine->CreateObject("Informer");
    Text* toast = engine->CreateObject("Text", &informer->transform())->AddComponent<Text>();
    informer->AddComponent<GX_UIInformer>()->infoText = toast;
    GoOnline(lobby, "Alice");
    // Opens the login panel again with the current name filled in; online, the same submit button
    // then renames and does not log in.
    lobby->ChangeNameButton();
    EXPECT_EQ(lobby->playerNameInput->text(), "Alice");
    EXPECT_TRUE(lobby->loginPanel->activeSelf());

    // Empty, nothing but white space, and 40 characters long: each is refused for its own reason
    // but with the same message.
    for (const std::string& bad : {std::string(), std::string(" \t"), std::string(40, 'n')}) {
        // Cleared so that every pass has to raise its own message and cannot pass on the one
        // before.
        toast->text.clear();
        lobby->playerNameInput->SetText(bad);
        lobby->SubmitNameButton();
        EXPECT_EQ(toast->text, GX_NetLobbyManager::kInvalidPlayerName) << "\"" << bad << "\"";
        // A refusal must change neither the name in use nor the saved one, and the panel stays
        // open for another try.
        EXPECT_EQ(client().Nickname(), "Alice");
        EXPECT_EQ(platform->prefs().GetString(keys::kNickname, ""), "Alice");
        EXPECT_TRUE(lobby->loginPanel->activeSelf());
    }
    // A disconnect would take a moment to show, so the games run on briefly before the connection
    // is checked.
    RunFor(0.1);
    EXPECT_TRUE(client().IsConnectedAndReady()) << "a refused name does not cost the connection";

    lobby->playerNameInput->SetText("Alicia");
    lobby->SubmitNameButton();
    EXPECT_EQ(platform->prefs().GetString(keys::kNickname, ""), "Alicia");
    EXPECT_EQ(client().Nickname(), "Alicia");
    EXPECT_TRUE(lobby->selectionPanel->activeSelf());
}

}  // namespace
}  // namespace gx::test
