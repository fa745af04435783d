// The lobby against the real room service: two game clients in one process, each with its own
// engine and the lobby UI built as the Start scene builds it, operated through UiQuery as a player
// or a script would.
#include "content/scenes/LobbyUi.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "game/driving/net/GX_NetLobbyManager.h"
#include "game/driving/net/GX_UI_PlayerListLine.h"
#include "game/flow/MainMenuManager.h"
#include "game/flow/PersistentCarrier.h"
#include "game/profile/GX_Keys.h"
#include "game/widgets/GX_UIInformer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Platform.h"
#include "platform/engine/Statics.h"
#include "platform/net/RoomClient.h"
#include "platform/network/NetworkSystem.h"
#include "platform/network/NetworkView.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiQuery.h"
#include "platform/vehicle/VehiclePackage.h"
#include "server/NetHarness.h"

namespace gx::test {
namespace {

const std::string kPlayers = "LobbyCanvas/PlayerListPanel/PlayerList/Viewport/Content/";
const std::string kRooms = "LobbyCanvas/RoomListPanel/RoomList/Viewport/Content/";
const std::string kStart = "LobbyCanvas/PlayerListPanel/StartGameButton";

// One game client: its own platform, engine and Start scene with the lobby.
struct Game {
    // Declaration order matters: the engine is built on the platform and net is taken from the
    // engine. Destruction runs the other way, so the engine goes before the platform it was given.
    std::unique_ptr<Platform> platform = Platform::CreateHeadless();
    std::unique_ptr<Engine> engine = std::make_unique<Engine>(*platform);
    NetworkSystem& net = engine->System<NetworkSystem>();
    GX_NetLobbyManager* lobby = nullptr;
    GameObject* menu = nullptr;
    MainMenuManager* mainMenu = nullptr;

    Game(const std::string& nickname, uint16_t port) {
        platform->prefs().SetString(keys::kNickname, nickname);
        // The builder fills menu and mainMenu when the scene is loaded. It captures this, so a
        // Game has to stay at one address; the fixture holds each in a unique_ptr.
        engine->RegisterScene(0, "Start", [this](Engine& e) {
            menu = e.CreateObject("Menu");  // the home panel
            GameObject* lobbyCanvas = content::BuildLobby(e);
            mainMenu = e.CreateObject("MainMenu")->AddComponent<MainMenuManager>();
            // Panels are told apart by position: the home panel is first and the lobby sixth, and
            // the four places between them stay null in this scene.
            mainMenu->menusAndPanels = {menu, nullptr, nullptr, nullptr, nullptr, lobbyCanvas};
        });
        engine->RegisterScene(1, "Dealer", [](Engine&) {});
        engine->RegisterScene(2, "City", [](Engine& e) { e.CreateObject("CityMarker"); });
        engine->LoadScene("Start");
        // The search includes inactive objects, since the lobby need not be the panel that is
        // showing.
        lobby = engine->FindObjectOfType<GX_NetLobbyManager>(true);
        // Port and version have to be in place before GoOnline. The refusal test relies on this
        // and replaces the version between construction and GoOnline.
        lobby->connectPort = port;
        lobby->appVersion = kDefaultAppVersion;
        Frame();  // the menu opens its home panel on its first frame
    }
    RoomClient& client() { return platform->room(); }
    void Frame() { engine->Advance(1.0 / 60.0); }
    std::string Press(const std::string& path) { return UiQuery::Press(*engine, path); }
    std::string Type(const std::string& path, const std::string& text) {
        return UiQuery::Type(*engine, path, text);
    }
    // UiQuery reports a problem as text and success as an empty string. A path that cannot be
    // found therefore reads as not shown, the same as a hidden object.
    bool Shown(const std::string& path) {
        bool shown = false;
        return UiQuery::IsShown(*engine, path, shown).empty() && shown;
    }
    // A failed lookup returns a marker holding the path. It matches no expected text, so polling
    // simply goes on, and a failed comparison prints which path was missing.
    std::string TextAt(const std::string& path) {
        std::string text;
        return UiQuery::ReadText(*engine, path, text).empty() ? text : "<missing " + path + ">";
    }
    void GoOnline() { mainMenu->MultiPlayerMode(); }
    // The toast is one per process: only one game of a test may have it.
    Text* AddToast() {
        GameObject* o = engine->CreateObject("Informer");
        auto* informer = o->AddComponent<GX_UIInformer>();
        // The text is created in this game's engine, so the returned pointer must not be used once
        // the game is gone. Add the toast before the action whose message the test wants to read.
        informer->infoText = engine->CreateObject("Text", &o->transform())->AddComponent<Text>();
        return informer->infoText.get();
    }
};

class LobbyTest : public ::testing::Test {
protected:
    void SetUp() override {
        Statics::ResetAll();
        // A fatal failure in SetUp makes gtest skip the test body, so no game tries to connect to
        // a service that did not start.
        ASSERT_TRUE(harness.started) << harness.startError;
    }
    void TearDown() override {
        // Both games go before the statics are reset, so nothing an engine does while shutting
        // down can leave process-wide state behind for the next test.
        b.reset();
        a.reset();
        Statics::ResetAll();
    }

    // Pumps the service and then the existing games, all on this thread, until done() holds or the
    // time is up. The limit is real time, while each pass advances a game by 1/60 s of its own
    // time however long the pass took, so the two clocks do not match. done() is asked after a
    // pass, so even a condition that already holds costs one.
    bool RunUntil(const std::function<bool()>& done, double seconds = 5.0) {
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            harness.service.Service(1);
            for (Game* g : {a.get(), b.get()})
                if (g) g->Frame();
            if (done()) return true;
        }
        return false;
    }
    void RunFor(double seconds) {
        // A condition that never holds uses up the whole time. Tests call this before asserting
        // that something did not happen, to give it the chance to.
        RunUntil([] { return false; }, seconds);
    }

    Game& Online(std::unique_ptr<Game>& slot, const std::string& nickname) {
        // The game has to sit in slot a or b before RunUntil is called, because those two are what
        // it advances; a game held in a local would never get its frames.
        slot = std::make_unique<Game>(nickname, harness.service.Port());
        Game& g = *slot;
        g.GoOnline();
        // EXPECT and not ASSERT, since gtest's ASSERT macros need a function that returns void. On
        // failure the status text of the lobby is printed as the reason.
        EXPECT_TRUE(RunUntil([&] { return g.client().InLobby() && g.Shown("LobbyCanvas/SelectionPanel"); }))
            << g.TextAt("LobbyCanvas/ConnectionStatusText");
        return g;
    }

    // `g` creates a room named `room` from the create-room panel.
    void CreateRoom(Game& g, const std::string& room) {
        ASSERT_EQ(g.Press("LobbyCanvas/SelectionPanel/CreateRoomMenuButton"), "");
        ASSERT_EQ(g.Type("LobbyCanvas/CreateRoomPanel/RoomNameInput", room), "");
        ASSERT_EQ(g.Press("LobbyCanvas/CreateRoomPanel/CreateRoomButton"), "");
        ASSERT_TRUE(RunUntil([&] { return g.Shown("LobbyCanvas/PlayerListPanel"); }));
    }

    // Both in one room "Patrol-1", a as master, b joined from the room list.
    void BothInRoom() {
        Online(a, "Alice");
        Online(b, "Bravo");
        CreateRoom(*a, "Patrol-1");
        ASSERT_EQ(b->Press("LobbyCanvas/SelectionPanel/ShowRoomsButton"), "");
        // The room reaches Bravo's list some passes after it is created. Until then TextAt gives
        // its missing marker, so the wait also covers the line not existing yet.
        ASSERT_TRUE(
            RunUntil([&] { return b->TextAt(kRooms + "RoomListLine_0/RoomNameText") == "Patrol-1"; }));
        ASSERT_EQ(b->Press(kRooms + "RoomListLine_0"), "");
        // Each client learns of the join in its own time. Waiting for Bravo's panel alone could
        // let a test go on while Alice's lobby still counts one player.
        ASSERT_TRUE(RunUntil([&] {
            return b->Shown("LobbyCanvas/PlayerListPanel") && a->lobby->playersInRoom.size() == 2 &&
                   b->lobby->playersInRoom.size() == 2;
        }));
    }

    NetHarness harness;
    std::unique_ptr<Game> a, b;
};

// Reads the spawn point as the client seenBy knows it, so a test can tell when a change has
// reached that client. -1000 means the player is listed without the property and -2000 that the
// player is not listed; neither can be mistaken for a place in the list such as 0 or 1.
int SpawnPointOf(Game& seenBy, const std::string& nickname) {
    for (const PlayerInfo& p : seenBy.client().PlayerList())
        if (p.nickname == nickname) return GetProperty<int32_t>(p.customProperties, wire::kSpawnPoint, -1000);
    return -2000;
}

TEST_F(LobbyTest, JoinFromTheListGivesSpawnPointsInListOrder) {
    BothInRoom();
    EXPECT_EQ(a->TextAt(kPlayers + "PlayerListLine_0/PlayerNameText"), "0. Alice");
    EXPECT_EQ(a->TextAt(kPlayers + "PlayerListLine_1/PlayerNameText"), "1. Bravo");
    EXPECT_EQ(b->TextAt(kPlayers + "PlayerListLine_1/PlayerNameText"), "1. Bravo");
    EXPECT_EQ(a->TextAt(kPlayers + "PlayerListLine_1/PlayerReadyText"), "Not Ready");
    EXPECT_EQ(a->TextAt("LobbyCanvas/PlayerNameText"), "Player: Alice");
    // The spawn points travel through the service, so both clients are asked, and each must come
    // to hold both values.
    for (Game* g : {a.get(), b.get()}) {
        EXPECT_TRUE(
            RunUntil([&] { return SpawnPointOf(*g, "Alice") == 0 && SpawnPointOf(*g, "Bravo") == 1; }));
    }
    // Only the master sees kick buttons, and never on its own line.
    EXPECT_TRUE(a->Shown(kPlayers + "PlayerListLine_1/KickButton"));
    EXPECT_FALSE(a->Shown(kPlayers + "PlayerListLine_0/KickButton"));
    EXPECT_FALSE(b->Shown(kPlayers + "PlayerListLine_0/KickButton"));
}

TEST_F(LobbyTest, LeavingResetsReadyAndSpawnPointAndTheOthersRenumber) {
    BothInRoom();
    ASSERT_EQ(a->Press("LobbyCanvas/PlayerListPanel/ReadyButton"), "");
    // Bravo has to be seen at 1 before Alice leaves; otherwise the 0 expected later would not
    // prove that he was renumbered.
    ASSERT_TRUE(RunUntil([&] { return SpawnPointOf(*b, "Bravo") == 1; }));
    ASSERT_EQ(a->Press("LobbyCanvas/PlayerListPanel/LeaveButton"), "");
    ASSERT_TRUE(RunUntil([&] { return !a->client().InRoom() && b->lobby->playersInRoom.size() == 1; }));
    const Properties& mine = a->client().LocalPlayerProperties();
    // The fallbacks are values that must not pass: a missing ready flag would read as true and a
    // missing spawn point as 0, which is a real place in the list.
    EXPECT_FALSE(GetProperty<bool>(mine, wire::kReady, true));
    EXPECT_EQ(GetProperty<int32_t>(mine, wire::kSpawnPoint, 0), wire::kNoSpawnPoint);
    EXPECT_TRUE(RunUntil([&] { return a->Shown("LobbyCanvas/SelectionPanel"); }));
    EXPECT_TRUE(RunUntil([&] { return SpawnPointOf(*b, "Bravo") == 0; }));
    EXPECT_EQ(b->TextAt(kPlayers + "PlayerListLine_0/PlayerNameText"), "0. Bravo");
}

TEST_F(LobbyTest, MasterLeavingHandsOverTheRoomAndItsButtons) {
    BothInRoom();
    Text* toast = b->AddToast();
    // Bravo readies up while Alice is still master. Once she leaves, everyone left in the room is
    // ready, so the start button can appear for him as soon as he takes over.
    ASSERT_EQ(b->Press("LobbyCanvas/PlayerListPanel/ReadyButton"), "");
    ASSERT_EQ(a->Press("LobbyCanvas/PlayerListPanel/LeaveButton"), "");
    ASSERT_TRUE(RunUntil([&] { return b->client().IsMasterClient() && b->Shown(kStart); }));
    EXPECT_TRUE(RunUntil([&] { return toast->text == "You are the host now"; })) << toast->text;
}

TEST_F(LobbyTest, QuickMatchCreatesWhenThereIsNoRoomAndJoinsWhenThereIsOne) {
    Online(a, "Alice");
    ASSERT_EQ(a->Press("LobbyCanvas/SelectionPanel/QuickMatchButton"), "");
    // Checked without running a frame: with no room to join, the press itself switches to the
    // create panel.
    EXPECT_TRUE(a->Shown("LobbyCanvas/CreateRoomPanel"));
    ASSERT_EQ(a->Press("LobbyCanvas/CreateRoomPanel/CreateRoomButton"), "");
    ASSERT_TRUE(RunUntil([&] { return a->client().InRoom(); }));

    Online(b, "Bravo");
    // Quick match decides by the rooms the client knows of, so Bravo waits until the count has
    // reached him; pressed earlier, the button could take the create path again.
    ASSERT_TRUE(RunUntil([&] { return b->client().CountOfRooms() == 1; }));
    ASSERT_EQ(b->Press("LobbyCanvas/SelectionPanel/QuickMatchButton"), "");
    EXPECT_TRUE(b->Shown("LobbyCanvas/ConnectingPanel"));
    ASSERT_TRUE(RunUntil([&] { return b->Shown("LobbyCanvas/PlayerListPanel"); }));
    // The test typed no room name, so the two clients are compared with each other and not with a
    // fixed text.
    EXPECT_EQ(b->client().Room()->name, a->client().Room()->name);
}

TEST_F(LobbyTest, StartIsTheMastersOnceEveryoneIsReadyAndLoadsCityForAll) {
    BothInRoom();
    GameObject* carrierObject = a->engine->CreateObject("Carrier");
    carrierObject->AddComponent<PersistentCarrier>();
    NetworkSystem* net = &a->net;
    PersistentCarrier::networkLevelLoader = [net](int scene) { net->LoadLevel(scene); };

    ASSERT_EQ(a->Press("LobbyCanvas/PlayerListPanel/ReadyButton"), "");
    RunUntil([&] { return a->TextAt(kPlayers + "PlayerListLine_0/PlayerReadyText") == "Ready"; });
    RunFor(0.1);
    EXPECT_FALSE(a->Shown(kStart)) << "Bravo is not ready";
    ASSERT_EQ(b->Press("LobbyCanvas/PlayerListPanel/ReadyButton"), "");
    ASSERT_TRUE(RunUntil([&] { return a->Shown(kStart); }));
    EXPECT_FALSE(b->Shown(kStart)) << "only the master starts";

    ASSERT_EQ(a->Press(kStart), "");
    ASSERT_TRUE(RunUntil(
        [&] { return a->engine->activeScene().name == "City" && b->engine->activeScene().name == "City"; }));
    EXPECT_EQ(a->engine->System<VehiclePackage>().BehaviorPresetIndex(), 6);
    EXPECT_TRUE(a->client().Room()->isOpen) << "a free room stays open for late joiners";
    PersistentCarrier::networkLevelLoader = nullptr;
}

TEST_F(LobbyTest, OnlyTheMastersKickIsObeyed) {
    BothInRoom();
    Text* bravoToast = b->AddToast();
    // Bravo, not the master, tries both halves of a kick: the service refuses, Alice ignores the call.
    b->lobby->KickPlayerPanel(a->client().LocalActor(), "Alice");
    // KickPlayerPanel names the target and KickPlayer acts on it, so the two calls go in this
    // order.
    b->lobby->KickPlayer();
    // The second half goes straight to the other clients as an RPC, past Bravo's own lobby code,
    // so it is Alice's side that has to turn it down.
    b->engine->FindObjectOfType<NetworkView>()->RPC(wire::kKickPlayerRPC.name, RpcTarget::Others,
                                                    {std::string("Alice"), a->client().LocalActor()});
    // Nothing is expected to change, so there is no condition to wait for; both attempts just get
    // time to arrive.
    RunFor(0.3);
    ASSERT_TRUE(a->client().InRoom());
    EXPECT_EQ(a->lobby->playersInRoom.size(), 2u);

    ASSERT_EQ(a->Press(kPlayers + "PlayerListLine_1/KickButton"), "");
    EXPECT_EQ(a->TextAt("LobbyCanvas/KickPlayerPanel/Text"), "Kick Player Bravo?");
    ASSERT_EQ(a->Press("LobbyCanvas/KickPlayerPanel/KickButton"), "");
    ASSERT_TRUE(RunUntil([&] { return !b->client().InRoom() && a->lobby->playersInRoom.size() == 1; }));
    EXPECT_TRUE(a->client().InRoom());
    EXPECT_FALSE(a->Shown("LobbyCanvas/KickPlayerPanel"));
    EXPECT_TRUE(RunUntil([&] { return b->Shown("LobbyCanvas/SelectionPanel"); }));
    EXPECT_EQ(bravoToast->text, wire::kKickedMessage);
}

TEST_F(LobbyTest, TheModeRenameAndCancelButtonsReachTheLobby) {
    Online(a, "Alice");
    Text* toast = a->AddToast();
    const std::string create = "LobbyCanvas/CreateRoomPanel/";
    ASSERT_EQ(a->Press("LobbyCanvas/SelectionPanel/CreateRoomMenuButton"), "");
    struct Case {
        const char* button;
        const char* caption;
        const char* mostPlayers;
    };
    // Choosing a mode sets the button's caption and the player limit, and returns to the create
    // panel, which is what lets the next turn press GameModeButton again. Race comes last, so it
    // is the mode the room is created with and the property checked below.
    for (const Case& c :
         {Case{"ChaseModeButton", "MODE: CHASE", "8"}, Case{"FreeModeButton", "MODE: FREE ROAM", "16"},
          Case{"RaceModeButton", "MODE: RACE", "16"}}) {
        ASSERT_EQ(a->Press(create + "GameModeButton"), "");
        ASSERT_TRUE(a->Shown("LobbyCanvas/GameModePanel"));
        ASSERT_EQ(a->Press(std::string("LobbyCanvas/GameModePanel/") + c.button), "");
        EXPECT_TRUE(a->Shown("LobbyCanvas/CreateRoomPanel")) << c.button;
        EXPECT_EQ(a->TextAt(create + "GameModeButton/Text"), c.caption);
        EXPECT_EQ(a->TextAt(create + "PlayerCountDropdown/Caption"), c.mostPlayers) << c.button;
    }
    ASSERT_EQ(a->Press(create + "CreateRoomButton"), "");
    ASSERT_TRUE(RunUntil([&] { return a->Shown("LobbyCanvas/PlayerListPanel"); }));
    EXPECT_EQ(GetProperty<std::string>(a->client().Room()->customProperties, wire::kRoomGameMode, ""),
              "race");

    // Alice is alone, so the number after her own belongs to nobody in the room. That is enough to
    // open the panel, and the kick is cancelled before it is carried out.
    a->lobby->KickPlayerPanel(a->client().LocalActor() + 1, "Bravo");
    ASSERT_EQ(a->Press("LobbyCanvas/KickPlayerPanel/CancelButton"), "");
    EXPECT_FALSE(a->Shown("LobbyCanvas/KickPlayerPanel"));

    ASSERT_EQ(a->Press("LobbyCanvas/PlayerListPanel/LeaveButton"), "");
    ASSERT_TRUE(RunUntil([&] { return a->Shown("LobbyCanvas/SelectionPanel") && a->client().InLobby(); }));
    ASSERT_EQ(a->Press("LobbyCanvas/SelectionPanel/ChangeNameButton"), "");
    // The empty name must be turned down with a toast while the login panel stays usable, so a
    // proper name can be typed straight after.
    ASSERT_EQ(a->Type("LobbyCanvas/LoginPanel/PlayerNameInput", ""), "");
    ASSERT_EQ(a->Press("LobbyCanvas/LoginPanel/LoginButton"), "");
    EXPECT_EQ(toast->text, GX_NetLobbyManager::kInvalidPlayerName);
    ASSERT_EQ(a->Type("LobbyCanvas/LoginPanel/PlayerNameInput", "Alicia"), "");
    ASSERT_EQ(a->Press("LobbyCanvas/LoginPanel/LoginButton"), "");
    EXPECT_TRUE(a->Shown("LobbyCanvas/SelectionPanel"));
    // The new name is stored under the same key that the Game constructor fills.
    EXPECT_EQ(a->platform->prefs().GetString(keys::kNickname, ""), "Alicia");
    EXPECT_TRUE(RunUntil([&] { return a->TextAt("LobbyCanvas/PlayerNameText") == "Player: Alicia"; }));
}

TEST_F(LobbyTest, LeavingTheLobbyForTheMenuHandsBack) {
    Online(a, "Alice");
    ASSERT_EQ(a->Press("LobbyCanvas/SelectionPanel/MenuButton"), "");
    ASSERT_TRUE(RunUntil([&] { return a->client().State() == ClientState::Disconnected; }));
    // The client can report the disconnect before the lobby and the menu have reacted to it, so a
    // few more passes run before the panels are checked.
    RunFor(0.05);
    EXPECT_FALSE(a->lobby->gameObject().activeSelf());
    EXPECT_TRUE(a->menu->activeSelf());
    // And back online.
    a->GoOnline();
    EXPECT_TRUE(RunUntil([&] { return a->Shown("LobbyCanvas/SelectionPanel") && a->client().InLobby(); }));
}

TEST_F(LobbyTest, ARefusedConnectionSaysWhyAndReturnsToTheMenu) {
    a = std::make_unique<Game>("Officer", harness.service.Port());
    a->lobby->appVersion = "0.1";  // a version the service does not serve
    Text* toast = a->AddToast();
    a->GoOnline();
    // The lobby object turning inactive is the sign that the refusal has been handled; the menu
    // and the toast are read after that.
    ASSERT_TRUE(RunUntil([&] { return !a->lobby->gameObject().activeSelf(); }));
    EXPECT_TRUE(a->menu->activeSelf());
    EXPECT_NE(toast->text.find("version"), std::string::npos) << toast->text;
}

}  // namespace
}  // namespace gx::test
