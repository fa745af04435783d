// The lobby against the real room service: two game clients in one process, each with its own
// engine and the lobby UI built as the Start scene builds it, operated through UiQuery as a player
// or a script would.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "content/scenes/LobbyUi.h"
#include "game/driving/net/GX_NetLobbyManager.h"
#include "game/driving/net/GX_UI_PlayerListLine.h"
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
    std::unique_ptr<Platform> platform = Platform::CreateHeadless();
    std::unique_ptr<Engine> engine = std::make_unique<Engine>(*platform);
    NetworkSystem& net = engine->System<NetworkSystem>();
    GX_NetLobbyManager* lobby = nullptr;
    GameObject* menu = nullptr;

    Game(const std::string& nickname, uint16_t port) {
        platform->prefs().SetString(keys::kNickname, nickname);
        engine->RegisterScene(0, "Start", [this](Engine& e) {
            menu = e.CreateObject("Menu");
            content::BuildLobby(e);
        });
        engine->RegisterScene(1, "Dealer", [](Engine&) {});
        engine->RegisterScene(2, "City", [](Engine& e) { e.CreateObject("CityMarker"); });
        engine->LoadScene("Start");
        lobby = engine->FindObjectOfType<GX_NetLobbyManager>(true);
        lobby->connectPort = port;
        lobby->appVersion = kDefaultAppVersion;
    }
    RoomClient& client() { return platform->room(); }
    void Frame() { engine->Advance(1.0 / 60.0); }
    std::string Press(const std::string& path) { return UiQuery::Press(*engine, path); }
    std::string Type(const std::string& path, const std::string& text) { return UiQuery::Type(*engine, path, text); }
    bool Shown(const std::string& path) {
        bool shown = false;
        return UiQuery::IsShown(*engine, path, shown).empty() && shown;
    }
    std::string TextAt(const std::string& path) {
        std::string text;
        return UiQuery::ReadText(*engine, path, text).empty() ? text : "<missing " + path + ">";
    }
    void GoOnline() { content::OpenOnlineLobby(*engine, menu); }
};

class LobbyTest : public ::testing::Test {
protected:
    void SetUp() override {
        Statics::ResetAll();
        ASSERT_TRUE(harness.started) << harness.startError;
    }
    void TearDown() override {
        b.reset();
        a.reset();
        Statics::ResetAll();
    }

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
    void RunFor(double seconds) { RunUntil([] { return false; }, seconds); }

    Game& Online(std::unique_ptr<Game>& slot, const std::string& nickname) {
        slot = std::make_unique<Game>(nickname, harness.service.Port());
        Game& g = *slot;
        g.GoOnline();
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
        ASSERT_TRUE(RunUntil([&] { return b->TextAt(kRooms + "RoomListLine_0/RoomNameText") == "Patrol-1"; }));
        ASSERT_EQ(b->Press(kRooms + "RoomListLine_0"), "");
        ASSERT_TRUE(RunUntil([&] {
            return b->Shown("LobbyCanvas/PlayerListPanel") && a->lobby->playersInRoom.size() == 2 &&
                   b->lobby->playersInRoom.size() == 2;
        }));
    }

    NetHarness harness;
    std::unique_ptr<Game> a, b;
};

TEST_F(LobbyTest, LoginCreateAndJoinFromTheList) {
    BothInRoom();
    EXPECT_EQ(a->TextAt(kPlayers + "PlayerListLine_0/PlayerNameText"), "0. Alice");
    EXPECT_EQ(a->TextAt(kPlayers + "PlayerListLine_1/PlayerNameText"), "1. Bravo");
    EXPECT_EQ(b->TextAt(kPlayers + "PlayerListLine_1/PlayerNameText"), "1. Bravo");
    EXPECT_EQ(a->TextAt("LobbyCanvas/PlayerNameText"), "Player: Alice");
}

}  // namespace
}  // namespace gx::test
