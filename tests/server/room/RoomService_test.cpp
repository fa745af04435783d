#include "room/RoomService.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "server/NetHarness.h"

namespace gx::test {
namespace {

// The property values have the same types that the tests later pass to GetProperty.
RoomOptions Options(uint8_t maxPlayers = 16) {
    RoomOptions o;
    o.maxPlayers = maxPlayers;
    o.customProperties = {{"scene", std::string("Dealer")},
                          {"room_game_mode", std::string("free")},
                          {"isStarted", false},
                          {"map_index", int32_t{-1}}};
    // isStarted is left out, and the lobby and random join tests depend on that: a key not listed
    // here is neither shown in the room list nor usable as a filter.
    o.lobbyProperties = {"scene", "room_game_mode", "map_index"};
    return o;
}

// gtest builds a new fixture object for each test, so every test has its own service, clients and
// log and can reuse room names such as "R".
class RoomServiceTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
    // started service.
    void SetUp() override { ASSERT_TRUE(net.started) << net.startError; }

    // A client in a fresh room it created.
    TestClient& Host(const std::string& nick, const std::string& room, uint8_t maxPlayers = 16) {
        // Tests hold on to this reference while adding more clients, so the harness must keep a
        // client at a fixed address once it is added.
        TestClient& c = net.Connected(nick);
        // Set before the room is entered, so that a level already loaded there is followed on
        // arrival.
        c.client.automaticallySyncScene = true;
        c.client.CreateRoom(room, Options(maxPlayers));
        // EXPECT is needed here because the ASSERT macros return without a value, which does not
        // compile in a function returning a reference.
        EXPECT_TRUE(net.RunUntil([&] { return c.client.InRoom(); }));
        return c;
    }

    // The room must already exist, as joining an unknown name fails. The wait covers the joiner's
    // own view; other members may hear of it slightly later, so tests that need their view wait
    // for it separately.
    TestClient& Joiner(const std::string& nick, const std::string& room) {
        TestClient& c = net.Connected(nick);
        c.client.automaticallySyncScene = true;
        c.client.JoinRoom(room);
        EXPECT_TRUE(net.RunUntil([&] { return c.client.InRoom(); }));
        return c;
    }

    NetHarness net;
};

struct Mismatch {
    const char* name;
    RoomConnectSettings settings;
    DisconnectReason reason;
    // The wrong value the client sent, which the disconnect message has to quote.
    const char* mentions;
};

TEST_F(RoomServiceTest, HandshakeMismatchIsRefusedWithReason) {
    RoomConnectSettings wrongVersion;
    wrongVersion.appVersion = "0.9";
    RoomConnectSettings wrongApp;
    wrongApp.appId = "other-game";
    // Each case changes one setting and leaves the other at its default, so the reason can be
    // traced to that setting.
    const Mismatch cases[] = {
        {"version", wrongVersion, DisconnectReason::WrongVersion, "0.9"},
        {"app id", wrongApp, DisconnectReason::WrongAppId, "other-game"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestClient& t = net.AddClient("Player_1", c.settings);
        ASSERT_TRUE(net.RunUntil([&] { return t.heard.Heard("disconnected"); }));
        EXPECT_EQ(t.heard.disconnectReason, c.reason);
        EXPECT_NE(t.heard.disconnectMessage.find(c.mentions), std::string::npos) << t.heard.disconnectMessage;
        // The refusal has to come before the client reports a usable connection.
        EXPECT_FALSE(t.heard.Heard("master"));
    }
}

// A name is refused (or cleaned) with a reply, never with a disconnect; limits count characters.
TEST_F(RoomServiceTest, NamesAreCheckedInCharactersAndRefusedWithAReply) {
    const std::string cyrillic20 = "ОфицерПатрульныйЛейт";  // 20 letters, 40 bytes
    TestClient& a = net.Connected(cyrillic20);
    // 33 characters are refused further down, so a limit that counted bytes would reject this
    // 40-byte name.
    EXPECT_FALSE(a.heard.Heard("op-failed"));
    a.client.CreateRoom("Комната для погони с мигалками и сиренами по ночному городу!!!!", Options());
    ASSERT_TRUE(net.RunUntil([&] { return a.client.InRoom(); }));  // 64 characters, 119 bytes
    EXPECT_EQ(a.client.FindPlayer(1)->nickname, cyrillic20);

    // A bad name given while connecting does not cost the connection: the client still becomes
    // ready and learns of the refusal through op-failed.
    TestClient& tooLong = net.AddClient(std::string(33, 'n'));
    ASSERT_TRUE(net.RunUntil(
        [&] { return tooLong.client.IsConnectedAndReady() && tooLong.heard.Heard("op-failed"); }));
    EXPECT_EQ(tooLong.heard.lastError, ErrorCode::InvalidName);

    struct Case {
        const char* name;
        std::string nickname;
        const char* becomes;  // null: refused, the old name stays
    };
    // The Cyrillic row is 20 + 13 = 33 characters. The byte 0xFF cannot occur in valid UTF-8.
    // Cleaning "\n\t" leaves nothing, so it counts as refused, while "Off\ricer\n" still leaves a
    // usable name.
    const Case cases[] = {
        {"33 letters", std::string(33, 'x'), nullptr},
        {"33 Cyrillic letters", cyrillic20 + "абвгдежзийклм", nullptr},
        {"invalid UTF-8", "Officer\xff", nullptr},
        {"empty", "", nullptr},
        {"only controls", "\n\t", nullptr},
        {"control characters", "Off\ricer\n", "Officer"},
    };
    TestClient& b = net.Connected("B");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Events pile up over the whole test, so the recording is emptied to keep an earlier
        // refusal from deciding this case.
        b.heard.lines.clear();
        // Goes back to a valid name first, so that each case starts from the same accepted state.
        b.client.SetNickname("B");
        net.RunFor(0.02);
        b.client.SetNickname(c.nickname);
        b.client.JoinLobby();  // answered after the nickname, so its reply marks the end
        ASSERT_TRUE(net.RunUntil([&] { return b.heard.Heard("lobby") || b.heard.Heard("op-failed"); }));
        // For a refused name the wait may have ended on op-failed alone. This lets the lobby reply
        // arrive too, before the lobby is left again.
        net.RunFor(0.02);
        EXPECT_EQ(b.heard.Heard("op-failed"), c.becomes == nullptr);
        EXPECT_TRUE(b.client.IsConnectedAndReady());
        b.client.LeaveLobby();
    }
    // A bad room name is reported as create-failed, not as the op-failed used for nicknames.
    b.client.CreateRoom(std::string(65, 'r'), Options());
    ASSERT_TRUE(net.RunUntil([&] { return b.heard.Heard("create-failed"); }));
    EXPECT_EQ(b.heard.lastError, ErrorCode::InvalidName);
}

TEST_F(RoomServiceTest, TheLogEscapesWhatClientsSend) {
    RoomConnectSettings forged;
    // The wrong id gets this client refused, and the refusal writes the id to the log. A raw line
    // feed would end the entry there and make the rest look like an entry of its own.
    forged.appId = "x\nroom: forged line";
    TestClient& t = net.AddClient("Eve\nroom: drop #1", forged);
    ASSERT_TRUE(net.RunUntil([&] { return t.heard.Heard("disconnected"); }));
    TestClient& a = net.Connected("A");
    // ESC [2J is the terminal sequence that clears the screen, so an unescaped room name would act
    // on the terminal showing the log.
    a.client.CreateRoom("R'\x1b[2J", Options());
    ASSERT_TRUE(net.RunUntil([&] { return a.client.InRoom(); }));
    for (const std::string& line : net.log) {
        EXPECT_EQ(line.find_first_of("\n\r\x1b"), std::string::npos) << line;
    }
    // The line feed, byte 0x0A, has to appear as the four visible characters \x0A, with the whole
    // id on one line inside quotes.
    EXPECT_TRUE(net.LogHas("'x\\x0Aroom: forged line'"));
}

TEST_F(RoomServiceTest, NicknameChangesAreSharedAndOverlongOnesRefused) {
    TestClient& a = Host("A", "R");
    TestClient& b = Joiner("B", "R");
    b.client.SetNickname("Officer B");
    ASSERT_TRUE(net.RunUntil([&] { return a.client.FindPlayer(2)->nickname == "Officer B"; }));
    b.client.SetNickname(std::string(40, 'x'));
    ASSERT_TRUE(net.RunUntil([&] { return b.heard.Heard("op-failed"); }));
    EXPECT_EQ(b.heard.lastError, ErrorCode::InvalidName);
    // A refused change leaves the last accepted name in place and costs neither the room nor the
    // connection.
    EXPECT_EQ(b.client.Nickname(), "Officer B");
    EXPECT_TRUE(b.client.InRoom());
}

TEST_F(RoomServiceTest, CreateJoinLeaveWithErrorsAndReasons) {
    // With room for two, B's later join fills it, which sets up the RoomFull case for C.
    TestClient& a = Host("A", "R", 2);
    EXPECT_TRUE(a.heard.Heard("created"));
    EXPECT_TRUE(a.client.IsMasterClient());
    EXPECT_EQ(a.client.LocalActor(), 1);

    TestClient& b = net.Connected("B");
    b.client.CreateRoom("R", Options());
    ASSERT_TRUE(net.RunUntil([&] { return b.heard.Heard("create-failed"); }));
    EXPECT_EQ(b.heard.lastError, ErrorCode::RoomNameTaken);
    // A failed create puts the client back where it can try again at once, as the next request
    // does.
    EXPECT_EQ(b.client.State(), ClientState::ConnectedToMaster);
    b.client.CreateRoom(std::string(80, 'r'), Options());
    // The first failure is still in the recording, so the wait is for the second.
    ASSERT_TRUE(net.RunUntil([&] { return b.heard.Count("create-failed") == 2; }));
    EXPECT_EQ(b.heard.lastError, ErrorCode::InvalidName);

    b.client.JoinRoom("R");
    ASSERT_TRUE(net.RunUntil([&] { return b.client.InRoom() && a.heard.Heard("entered:B"); }));
    EXPECT_EQ(b.client.LocalActor(), 2);
    EXPECT_EQ(b.client.PlayerList().size(), 2u);
    EXPECT_FALSE(b.client.IsMasterClient());

    TestClient& c = net.Connected("C");
    const std::pair<const char*, ErrorCode> failures[] = {{"R", ErrorCode::RoomFull},
                                                          {"nope", ErrorCode::RoomMissing}};
    for (const auto& [room, code] : failures) {
        // Waiting for one more than the current count ties the error to this request instead of to
        // an earlier one.
        int before = c.heard.Count("join-failed");
        c.client.JoinRoom(room);
        ASSERT_TRUE(net.RunUntil([&] { return c.heard.Count("join-failed") == before + 1; }));
        EXPECT_EQ(c.heard.lastError, code) << room;
    }

    // Frees a place in the room, so that C's next refusal can be caused by the closed flag and not
    // by a full room.
    b.client.LeaveRoom();
    ASSERT_TRUE(net.RunUntil([&] { return b.heard.Heard("left") && a.heard.Heard("gone:B"); }));
    EXPECT_TRUE(b.client.IsConnectedAndReady());
    a.client.SetRoomOpen(false);
    // The flag is changed through the service, so even the master waits until its own copy of the
    // room shows it.
    ASSERT_TRUE(net.RunUntil([&] { return !a.client.Room()->isOpen; }));
    c.client.JoinRoom("R");
    // Two failures came from the loop above; this is the third.
    ASSERT_TRUE(net.RunUntil([&] { return c.heard.Count("join-failed") == 3; }));
    EXPECT_EQ(c.heard.lastError, ErrorCode::RoomClosed);
    EXPECT_TRUE(net.LogHas("create room 'R'"));
    EXPECT_TRUE(net.LogHas("leave room 'R'"));
}

TEST_F(RoomServiceTest, JoinRandomMatchesLobbyPropertiesOrFails) {
    TestClient& seeker = net.Connected("S");
    // No filter is given, so the failure is due to there being no room at all.
    seeker.client.JoinRandomRoom();
    ASSERT_TRUE(net.RunUntil([&] { return seeker.heard.Heard("random-failed"); }));
    EXPECT_EQ(seeker.heard.lastError, ErrorCode::NoMatchingRoom);

    Host("A", "free room");
    TestClient& b = net.Connected("B");
    // Differs from A's room in its mode alone, which leaves the filter as the deciding factor.
    RoomOptions race = Options();
    race.customProperties["room_game_mode"] = std::string("race");
    b.client.CreateRoom("race room", race);
    ASSERT_TRUE(net.RunUntil([&] { return b.client.InRoom(); }));

    // Neither room has this mode. A filter that matches nothing has to fail instead of falling
    // back to some open room.
    seeker.client.JoinRandomRoom({{"room_game_mode", std::string("drift")}});
    ASSERT_TRUE(net.RunUntil([&] { return seeker.heard.Count("random-failed") == 2; }));
    // "isStarted" is not lobby-visible, so it cannot be matched on.
    seeker.client.JoinRandomRoom({{"isStarted", false}});
    ASSERT_TRUE(net.RunUntil([&] { return seeker.heard.Count("random-failed") == 3; }));

    seeker.client.JoinRandomRoom({{"room_game_mode", std::string("race")}});
    ASSERT_TRUE(net.RunUntil([&] { return seeker.client.InRoom(); }));
    // Both rooms have free places, so landing in this one shows that the filter was applied.
    EXPECT_EQ(seeker.client.Room()->name, "race room");
}

TEST_F(RoomServiceTest, LobbyGetsLiveRoomListUpdates) {
    TestClient& watcher = net.Connected("W");
    watcher.client.JoinLobby();
    // The list event is expected even with no rooms, so a client can tell an empty lobby from one
    // whose list has not arrived.
    ASSERT_TRUE(net.RunUntil([&] { return watcher.client.InLobby() && watcher.heard.Heard("list"); }));
    EXPECT_EQ(watcher.client.CountOfRooms(), 0);

    TestClient& a = Host("A", "one");
    ASSERT_TRUE(net.RunUntil([&] { return watcher.client.CountOfRooms() == 1; }));
    // The reference points into the watcher's own list, so it is read before the harness runs
    // again and updates that list.
    const RoomInfo& listed = watcher.client.RoomList().at("one");
    EXPECT_EQ(listed.playerCount, 1);
    EXPECT_EQ(listed.maxPlayers, 16);
    EXPECT_EQ(GetProperty<int32_t>(listed.customProperties, "map_index", 0), -1);
    EXPECT_EQ(GetProperty<std::string>(listed.customProperties, "room_game_mode", ""), "free");
    EXPECT_EQ(listed.customProperties.count("isStarted"), 0u);  // not a lobby key

    TestClient& b = Joiner("B", "one");
    // A join changes an entry that is already listed, so the watcher must receive updates and not
    // just additions and removals.
    ASSERT_TRUE(net.RunUntil([&] { return watcher.client.RoomList().at("one").playerCount == 2; }));
    Host("C", "two");
    ASSERT_TRUE(net.RunUntil([&] { return watcher.client.CountOfRooms() == 2; }));

    b.client.LeaveRoom();
    a.client.LeaveRoom();  // the last one out closes it
    ASSERT_TRUE(net.RunUntil([&] { return watcher.client.CountOfRooms() == 1; }));
    // The update carries the change alone: one entry marked as removed, with the unchanged room
    // "two" left out. The client then drops the entry, taking its count from 2 to 1.
    EXPECT_TRUE(watcher.heard.lastList.size() == 1 && watcher.heard.lastList[0].removedFromList);

    // A second lobby member joining now sees the current list in full.
    TestClient& late = net.Connected("L");
    late.client.JoinLobby();
    ASSERT_TRUE(net.RunUntil([&] { return late.heard.Heard("list"); }));
    EXPECT_EQ(late.client.CountOfRooms(), 1);
    EXPECT_EQ(late.client.RoomList().count("two"), 1u);
}

TEST_F(RoomServiceTest, PropertiesAreSharedWithTheRoom) {
    TestClient& a = Host("A", "R");
    TestClient& b = Joiner("B", "R");
    // Any client may set another player's properties (spawn points are assigned this way).
    a.client.SetPlayerProperties(b.client.LocalActor(), {{"SpawnPoint", int32_t{1}}});
    b.client.SetLocalPlayerProperties({{"Ready", true}});
    // A player or property that has not arrived yet gives -99, which lets the wait below poll this
    // without a null check of its own.
    auto spawnOfB = [&](TestClient& c) {
        const PlayerInfo* p = c.client.FindPlayer(2);
        return p ? GetProperty<int32_t>(p->customProperties, "SpawnPoint", -99) : -99;
    };
    auto readyOfB = [&](TestClient& c) {
        const PlayerInfo* p = c.client.FindPlayer(2);
        return p && GetProperty<bool>(p->customProperties, "Ready", false);
    };
    // Both properties must show up on both clients, including the one that set them.
    ASSERT_TRUE(
        net.RunUntil([&] { return spawnOfB(a) == 1 && spawnOfB(b) == 1 && readyOfB(a) && readyOfB(b); }));
    EXPECT_EQ(GetProperty<int32_t>(b.client.LocalPlayerProperties(), "SpawnPoint", -99), 1);

    TestClient& c = Joiner("C", "R");
    // No extra wait is made, so existing player and room properties have to be in place by the
    // time the client counts as being in the room.
    EXPECT_EQ(spawnOfB(c), 1);
    EXPECT_EQ(GetProperty<int32_t>(c.client.Room()->customProperties, "map_index", 0), -1);
}

TEST_F(RoomServiceTest, OnlyTheMasterMayChangeTheRoomAndOnlyItsOpenFlag) {
    TestClient& a = Host("A", "R");
    TestClient& b = Joiner("B", "R");
    b.client.SetRoomProperties({{"room_game_mode", std::string("race")}});
    b.client.SetRoomOpen(false);
    b.client.SetRoomVisible(false);
    // Each of B's three requests gets its own refusal; none is dropped silently.
    ASSERT_TRUE(net.RunUntil([&] { return b.heard.Count("op-failed") == 3; }));
    EXPECT_EQ(b.heard.lastError, ErrorCode::NotMaster);
    // Being master is not enough: properties and visibility are fixed after creation, and the
    // error is InvalidOperation instead of NotMaster.
    a.client.SetRoomProperties({{"map_index", int32_t{2}}});
    a.client.SetRoomVisible(false);
    ASSERT_TRUE(net.RunUntil([&] { return a.heard.Count("op-failed") == 2; }));
    EXPECT_EQ(a.heard.lastError, ErrorCode::InvalidOperation);
    // Gives a change that was wrongly passed on the time to reach both clients before their rooms
    // are compared.
    net.RunFor(0.05);
    for (TestClient* t : {&a, &b}) {
        const CurrentRoom& room = *t->client.Room();
        EXPECT_EQ(GetProperty<std::string>(room.customProperties, "room_game_mode", ""), "free");
        EXPECT_EQ(GetProperty<int32_t>(room.customProperties, "map_index", 0), -1);
        EXPECT_TRUE(room.isOpen && room.isVisible);
    }
    EXPECT_FALSE(b.heard.Heard("room-props"));

    a.client.SetRoomOpen(false);  // a race closes its room at the start
    ASSERT_TRUE(net.RunUntil([&] { return !b.client.Room()->isOpen; }));
}

TEST_F(RoomServiceTest, AFullCallCacheRefusesOnlyItsSenderAndLetsOthersIn) {
    TestClient& a = Host("A", "R");
    const std::string blob(200, 'x');  // the longest text value a call may carry
    // Comes to 100 x 200 = 20,000 bytes of text, which must stay above the per-player cache limit
    // in use or no call would be refused.
    for (int i = 0; i < 100; ++i) a.client.Rpc(1, "Spam", RpcTarget::AllBuffered, {blob});
    ASSERT_TRUE(net.RunUntil([&] { return a.heard.Heard("op-failed"); }));
    EXPECT_EQ(a.heard.lastError, ErrorCode::InvalidOperation);

    TestClient& b = Joiner("B", "R");
    net.RunFor(0.1);
    // A joiner downloads at most one player's share, not everything the flooder sent.
    EXPECT_LE(b.heard.rpcs.size() * blob.size(), net.service.Settings().maxCachedBytesPerPlayer);
    // B's own share is untouched by A's flood, so its object still goes through.
    int32_t car = b.client.Instantiate("Player Cars/Cruiser", {}, {});
    ASSERT_TRUE(net.RunUntil([&] { return a.heard.instantiated.size() == 1; }));
    EXPECT_EQ(a.heard.instantiated[0].object.viewId, car);
    EXPECT_TRUE(a.client.InRoom());
    EXPECT_TRUE(b.client.InRoom());
    // Running out of cache space is an ordinary refusal. It does not count as a violation and does
    // not drop the sender.
    EXPECT_EQ(net.service.GetStats().violations, 0u);
}

TEST_F(RoomServiceTest, MasterIsHandedToLowestActorWhenItLeaves) {
    TestClient& a = Host("A", "R");
    TestClient& b = Joiner("B", "R");
    TestClient& c = Joiner("C", "R");

    c.client.SetMasterClient(3);  // not the master: refused
    ASSERT_TRUE(net.RunUntil([&] { return c.heard.Heard("op-failed"); }));
    EXPECT_EQ(c.heard.lastError, ErrorCode::NotMaster);

    // Leaves actors 2 and 3. B has the lower number, so both remaining clients must name B.
    a.client.Disconnect();
    ASSERT_TRUE(net.RunUntil([&] { return b.heard.Heard("master:B") && c.heard.Heard("master:B"); }));
    EXPECT_TRUE(b.client.IsMasterClient());
    EXPECT_FALSE(c.client.IsMasterClient());
    EXPECT_TRUE(c.heard.Heard("gone:A"));

    // The same request that was refused for C is accepted from B, which is master by now.
    b.client.SetMasterClient(3);
    ASSERT_TRUE(net.RunUntil([&] { return c.client.IsMasterClient() && b.heard.Heard("master:C"); }));
    EXPECT_TRUE(net.LogHas("master of room 'R' is actor 3"));
}

// The master's game process is killed: it says no goodbye, its peer just falls silent.
TEST_F(RoomServiceTest, AKilledMastersRoomAgreesOnANewMasterQuickly) {
    // Read before the fork, so that the child knows where to connect.
    const uint16_t port = net.service.Port();
    const pid_t master = fork();
    ASSERT_GE(master, 0);
    // The child runs a client of its own and leaves the harness it inherited from the fork alone.
    if (master == 0) {
        RoomClient client;
        client.SetNickname("A");
        RoomConnectSettings connect;
        connect.port = port;
        client.Connect(connect);
        bool asked = false;
        // Bounds the child's life, so it ends by itself if the parent stops before reaching the
        // kill.
        for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
             std::chrono::steady_clock::now() < until;) {
            client.Service();
            if (!asked && client.IsConnectedAndReady()) {
                client.CreateRoom("R", Options());
                // Connecting takes many rounds of this loop, and the flag keeps the room from
                // being requested again in the later ones.
                asked = true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // _exit skips exit handlers and static destructors, so the child does not clean up or
        // report on behalf of the parent's test run.
        _exit(0);
    }
    TestClient& b = net.Connected("B");
    TestClient& c = net.Connected("C");
    ASSERT_TRUE(net.RunUntil(
        [&] {
            // The child creates the room at its own pace, so joins are repeated until they
            // succeed. B asks before C in each round, and the later check for master:B counts on B
            // having the lower actor number.
            if (!b.client.InRoom()) b.client.JoinRoom("R");
            if (!c.client.InRoom()) c.client.JoinRoom("R");
            return b.client.InRoom() && c.client.InRoom() && c.client.PlayerList().size() == 3;
        },
        5.0));
    net.RunFor(0.3);  // settled, as in a room that has been playing a while

    // SIGKILL cannot be caught, so the client has no chance to send a disconnect.
    kill(master, SIGKILL);
    const auto killed = std::chrono::steady_clock::now();
    // Collects the child's exit status so it does not stay behind as a zombie. The clock is
    // already running, so this time is part of the measurement.
    waitpid(master, nullptr, 0);
    ASSERT_TRUE(net.RunUntil([&] { return b.heard.Heard("master:B") && c.heard.Heard("master:B"); }, 5.0));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - killed).count();
    std::printf("new master agreed %.2f s after the kill\n", seconds);
    EXPECT_LT(seconds, 2.5);  // generous: the target is 1.5 s, ENet's own timeout about 5.4 s
    EXPECT_TRUE(b.client.IsMasterClient());
    EXPECT_TRUE(c.heard.Heard("gone:A"));
}

TEST(RoomServiceLossyLink, PlayersOnALinkLosingTenPercentStayConnected) {
    NetHarness net;
    ASSERT_TRUE(net.started) << net.startError;
    // Sits between clients and service and loses a tenth of the traffic.
    LossyLink link(net.service.Port(), 0.10);
    net.link = &link;
    RoomConnectSettings viaLink;
    // The clients are given the link's port instead of the service's, which is what routes them
    // through it.
    viaLink.port = link.Port();
    std::vector<TestClient*> players;
    for (const char* nick : {"A", "B", "C", "D"}) {
        players.push_back(&net.AddClientAt(nick, viaLink));
    }
    // All four connect at the same time, and lost packets have to be sent again, hence the longer
    // limit.
    ASSERT_TRUE(net.RunUntil(
        [&] {
            for (TestClient* t : players) {
                if (!t->client.IsConnectedAndReady()) return false;
            }
            return true;
        },
        10.0));
    players[0]->client.CreateRoom("R", Options());
    ASSERT_TRUE(net.RunUntil([&] { return players[0]->client.InRoom(); }, 5.0));
    for (size_t i = 1; i < players.size(); ++i) players[i]->client.JoinRoom("R");
    ASSERT_TRUE(net.RunUntil([&] { return players[0]->client.PlayerList().size() == 4; }, 5.0));

    net.RunFor(6.0);  // idle players: only the service's and ENet's own keep-alive traffic
    for (TestClient* t : players) {
        EXPECT_FALSE(t->heard.Heard("disconnected")) << t->client.Nickname();
        EXPECT_TRUE(t->client.InRoom()) << t->client.Nickname();
    }
}

TEST_F(RoomServiceTest, BufferedCallsReachLateJoinersUntilTheirSenderLeaves) {
    TestClient& a = Host("A", "R");
    TestClient& b = Joiner("B", "R");
    a.client.Rpc(1, "NetworkPlayerSpawned", RpcTarget::AllBuffered, {int32_t{1001}});
    a.client.Rpc(1, "Hello", RpcTarget::All);
    b.client.Rpc(1, "NetworkPlayerSpawned", RpcTarget::AllBuffered, {int32_t{2001}});
    // Three on each side: A's two calls and B's one. Both targets also deliver to the sender.
    ASSERT_TRUE(net.RunUntil([&] { return a.heard.rpcs.size() == 3 && b.heard.rpcs.size() == 3; }));
    EXPECT_EQ(a.heard.Count("rpc:NetworkPlayerSpawned"), 2);  // its own once, B's once

    TestClient& c = Joiner("C", "R");
    // Two buffered calls are replayed; Hello was sent with the plain target and is gone.
    ASSERT_TRUE(net.RunUntil([&] { return c.heard.rpcs.size() == 2; }));
    EXPECT_FALSE(c.heard.Heard("rpc:Hello"));
    // The replay keeps the original order across senders, A's call before B's, and still names the
    // original sender.
    EXPECT_EQ(std::get<int32_t>(c.heard.rpcs[0].args.at(0)), 1001);
    EXPECT_EQ(c.heard.rpcs[0].sender, 1);
    EXPECT_EQ(std::get<int32_t>(c.heard.rpcs[1].args.at(0)), 2001);

    b.client.LeaveRoom();
    ASSERT_TRUE(net.RunUntil([&] { return a.heard.Heard("gone:B"); }));
    TestClient& d = Joiner("D", "R");
    // The number of calls must stay at one, so a fixed run gives a leftover call from B time to
    // show up.
    net.RunFor(0.05);
    ASSERT_EQ(d.heard.rpcs.size(), 1u);
    EXPECT_EQ(std::get<int32_t>(d.heard.rpcs[0].args.at(0)), 1001);
}

TEST_F(RoomServiceTest, OnlyTheMasterCanKick) {
    TestClient& a = Host("A", "R");
    TestClient& b = Joiner("B", "R");
    b.client.KickPlayer(a.client.LocalActor());
    ASSERT_TRUE(net.RunUntil([&] { return b.heard.Heard("op-failed"); }));
    EXPECT_EQ(b.heard.lastError, ErrorCode::NotMaster);
    // B's refusal could arrive before a wrongly sent kick reaches A, so A is given time before it
    // is checked.
    net.RunFor(0.05);
    EXPECT_TRUE(a.client.InRoom());
    EXPECT_FALSE(a.heard.Heard("kicked"));
    EXPECT_TRUE(net.LogHas("kick refused"));

    a.client.KickPlayer(b.client.LocalActor());
    ASSERT_TRUE(net.RunUntil([&] { return b.heard.Heard("kicked") && a.heard.Heard("gone:B"); }));
    EXPECT_FALSE(b.client.InRoom());
    // A kick ends the stay in the room, not the connection, so the player can join elsewhere.
    EXPECT_TRUE(b.client.IsConnectedAndReady());
    EXPECT_TRUE(net.LogHas("kicked from room 'R'"));
}

TEST_F(RoomServiceTest, NetworkObjectsReachLateJoinersAndDieWithTheirOwner) {
    TestClient& a = Host("A", "R");
    TestClient& b = Joiner("B", "R");
    int32_t car = a.client.Instantiate("Player Cars/Interceptor", {1, 2, 3}, {}, 0, {std::string("blue")});
    // The id is there as soon as the call returns, without a reply from the service. Ids are
    // grouped by owner: 1001 is the first of actor 1, 2001 the first of actor 2.
    EXPECT_EQ(car, 1001);
    EXPECT_TRUE(a.client.IsMine(car));
    int32_t other = b.client.Instantiate("Player Cars/Cruiser", {}, {});
    EXPECT_EQ(other, 2001);
    a.client.Rpc(car, "Honk", RpcTarget::AllBuffered);
    // One on each side: the creator's own object is not recorded as an incoming one.
    ASSERT_TRUE(
        net.RunUntil([&] { return b.heard.instantiated.size() == 1 && a.heard.instantiated.size() == 1; }));
    EXPECT_FALSE(b.client.IsMine(car));
    EXPECT_EQ(b.client.OwnerOf(car), 1);

    TestClient& c = Joiner("C", "R");
    // C receives both cars and the buffered Honk, although all of them were sent before it joined.
    ASSERT_TRUE(net.RunUntil([&] { return c.heard.instantiated.size() == 2 && c.heard.rpcs.size() == 1; }));
    const auto& seen = c.heard.instantiated[0];
    EXPECT_EQ(seen.owner, 1);
    EXPECT_EQ(seen.object.viewId, car);
    EXPECT_EQ(seen.object.prefabPath, "Player Cars/Interceptor");
    EXPECT_EQ(seen.object.position, (Vec3f{1, 2, 3}));
    EXPECT_EQ(std::get<std::string>(seen.object.data.at(0)), "blue");

    a.client.LeaveRoom();
    // One object is destroyed for each remaining client: A's car goes, B's stays.
    ASSERT_TRUE(net.RunUntil([&] { return b.heard.destroyed.size() == 1 && c.heard.destroyed.size() == 1; }));
    EXPECT_EQ(c.heard.destroyed[0], car);
    // Once the object is gone its id has no owner, which reads as -1.
    EXPECT_EQ(c.client.OwnerOf(car), -1);
    TestClient& d = Joiner("D", "R");
    net.RunFor(0.05);
    ASSERT_EQ(d.heard.instantiated.size(), 1u);  // only B's car is left
    EXPECT_EQ(d.heard.instantiated[0].object.viewId, other);
    EXPECT_TRUE(d.heard.rpcs.empty());  // the call on A's car went with it
}

TEST_F(RoomServiceTest, StreamsAreRelayedOnlyFromTheirOwner) {
    TestClient& a = Host("A", "R");
    TestClient& b = Joiner("B", "R");
    TestClient& c = Joiner("C", "R");
    int32_t car = a.client.Instantiate("Player Cars/Interceptor", {}, {});
    ASSERT_TRUE(
        net.RunUntil([&] { return b.heard.instantiated.size() == 1 && c.heard.instantiated.size() == 1; }));

    const std::vector<uint8_t> state{1, 2, 3, 4};
    a.client.SendStream(car, state, false);
    ASSERT_TRUE(net.RunUntil([&] { return b.heard.streams.size() == 1 && c.heard.streams.size() == 1; }));
    EXPECT_EQ(b.heard.streams[0], state);
    // Unlike calls to All, a stream is not sent back to its sender.
    EXPECT_TRUE(a.heard.streams.empty());

    b.client.SendStream(car, std::vector<uint8_t>{9}, true);  // B does not own A's car
    b.client.SendStream(7, std::vector<uint8_t>{9}, true);    // scene views belong to the master
    // Follows B's two bad streams, so when it arrives the others have had their chance to be
    // relayed.
    a.client.SendStream(7, std::vector<uint8_t>{5}, true);
    ASSERT_TRUE(net.RunUntil([&] { return b.heard.streams.size() == 2 && c.heard.streams.size() == 2; }));
    net.RunFor(0.05);
    // A is the one who would have received B's streams, as a sender does not get its own.
    EXPECT_TRUE(a.heard.streams.empty());
    EXPECT_EQ(c.heard.streams.size(), 2u);
    EXPECT_EQ(c.heard.streams[1], std::vector<uint8_t>{5});
    // The two are B's attempts, on the car and on view 7. They are counted and dropped without
    // disconnecting B.
    EXPECT_EQ(net.service.GetStats().streamsDropped, 2u);
}

TEST_F(RoomServiceTest, LevelLoadIsFollowedByEveryoneIncludingLateJoiners) {
    TestClient& a = Host("A", "R");
    TestClient& b = Joiner("B", "R");
    b.client.LoadLevel(3);  // not the master: nothing happens
    a.client.LoadLevel(2);
    ASSERT_TRUE(net.RunUntil([&] { return a.heard.levels.size() == 1 && b.heard.levels.size() == 1; }));
    // B asked first, so level 3 would show up here if its request had been honoured.
    EXPECT_EQ(a.heard.levels[0], 2);
    EXPECT_EQ(b.heard.levels[0], 2);

    TestClient& c = Joiner("C", "R");
    ASSERT_TRUE(net.RunUntil([&] { return c.heard.levels.size() == 1; }));
    EXPECT_EQ(c.heard.levels[0], 2);
    EXPECT_TRUE(net.LogHas("load level 2 in room 'R'"));

    // Joins without going through Joiner, so automaticallySyncScene keeps its default.
    TestClient& manual = net.Connected("M");  // not following scene loads
    manual.client.JoinRoom("R");
    ASSERT_TRUE(net.RunUntil([&] { return manual.client.InRoom(); }));
    net.RunFor(0.05);
    EXPECT_TRUE(manual.heard.levels.empty());
    // The level is known from the room state even though no load was triggered, so such a client
    // can decide for itself when to follow.
    EXPECT_EQ(manual.client.Room()->loadedLevel, 2);
}

TEST_F(RoomServiceTest, SharedClockAgreesAcrossClients) {
    TestClient& a = net.Connected("A");
    TestClient& b = net.Connected("B");
    net.RunFor(0.5);  // a few ping round trips
    // Taken once, so that both clients are compared with the same instant.
    double server = net.service.Now();
    EXPECT_NEAR(a.client.ServerTime(), server, 0.05);
    EXPECT_NEAR(b.client.ServerTime(), server, 0.05);
    EXPECT_GT(a.client.RoundTripSeconds(), 0.0);
}

// Bad traffic from one peer: it is dropped, the others keep being served.
struct BadPacket {
    const char* name;
    // True when a Hello has to be answered first, so that the packet is judged as coming from an
    // accepted client.
    bool helloFirst;
    std::vector<uint8_t> bytes;
    DisconnectReason reason;
};

std::vector<uint8_t> PingBatch() {
    ByteWriter batch;
    AppendToBatch(batch, EncodeMessage(msg::Ping{}));
    AppendToBatch(batch, EncodeMessage(msg::Ping{}));
    return batch.Take();
}

std::vector<BadPacket> BadPackets() {
    auto create = EncodeMessage(msg::CreateRoom{"X", RoomOptions{}, {}});
    std::vector<uint8_t> truncated(create.begin(), create.end() - 2);
    std::vector<uint8_t> absurdCount{
        static_cast<uint8_t>(RoomMsg::SetRoomProps), 0xFF, 0xFF, 0xFF, 0xFF, 0x0F};
    std::vector<uint8_t> trailing = EncodeMessage(msg::LeaveRoom{});
    trailing.push_back(0);
    std::vector<uint8_t> badValueTag = EncodeMessage(msg::Rpc{1, "M", RpcTarget::All, {int32_t{1}}});
    badValueTag[badValueTag.size() - 5] = 42;
    std::vector<uint8_t> huge(5000, 0);
    huge[0] = static_cast<uint8_t>(RoomMsg::Ping);
    std::vector<uint8_t> badTarget = EncodeMessage(msg::Rpc{1, "M", RpcTarget::All, {}});
    badTarget[badTarget.size() - 2] = 99;
    return {
        {"empty", true, {}, DisconnectReason::MalformedMessage},
        {"unknown type", true, {200, 1, 2}, DisconnectReason::MalformedMessage},
        {"truncated", true, truncated, DisconnectReason::MalformedMessage},
        {"absurd count", true, absurdCount, DisconnectReason::MalformedMessage},
        {"trailing bytes", true, trailing, DisconnectReason::MalformedMessage},
        {"bad value tag", true, badValueTag, DisconnectReason::MalformedMessage},
        {"bad enum", true, badTarget, DisconnectReason::MalformedMessage},
        {"oversized", true, huge, DisconnectReason::MessageTooLarge},
        {"before hello", false, EncodeMessage(msg::JoinLobby{}), DisconnectReason::MalformedMessage},
        {"second hello", true, EncodeMessage(msg::Hello{}), DisconnectReason::MalformedMessage},
        {"a batch (only the service sends those)", true, PingBatch(), DisconnectReason::MalformedMessage},
    };
}

TEST_F(RoomServiceTest, MalformedTrafficDropsOnlyItsSender) {
    TestClient& a = Host("A", "R");
    TestClient& b = Joiner("B", "R");
    for (const auto& bad : BadPackets()) {
        SCOPED_TRACE(bad.name);
        RawPeer raw(net.service.Port());
        net.raw.push_back(&raw);
        ASSERT_TRUE(net.RunUntil([&] { return raw.connected; }));
        if (bad.helloFirst) {
            raw.Hello();
            // Waits for the answer to Hello, so the bad packet cannot be taken for one sent during
            // the handshake.
            ASSERT_TRUE(net.RunUntil([&] { return !raw.received.empty(); }));
        }
        raw.Send(bad.bytes);
        EXPECT_TRUE(net.RunUntil([&] { return raw.disconnected; }));
        // The reason travels as the number attached to the ENet disconnect.
        EXPECT_EQ(raw.disconnectData, static_cast<uint32_t>(bad.reason));
        // raw ends with this iteration, so the harness must not keep its pointer.
        net.raw.clear();
    }
    // After ten dropped peers the room still has to relay a call between its two members.
    a.client.Rpc(1, "StillThere", RpcTarget::All);
    ASSERT_TRUE(net.RunUntil([&] { return b.heard.Heard("rpc:StillThere"); }));
    EXPECT_TRUE(a.client.InRoom());
    EXPECT_TRUE(net.LogHas("malformed message"));
}

TEST_F(RoomServiceTest, ObjectInAnotherActorsRangeDropsTheSender) {
    TestClient& a = Host("A", "R");
    RawPeer raw(net.service.Port());
    net.raw.push_back(&raw);
    ASSERT_TRUE(net.RunUntil([&] { return raw.connected; }));
    raw.Hello();
    raw.Send(EncodeMessage(msg::JoinRoom{"R", {}}));
    ASSERT_TRUE(net.RunUntil([&] { return a.heard.Heard("entered:raw"); }));
    // The sender joined second and is actor 2, so an id of 1005 would claim an object for A.
    raw.Send(EncodeMessage(msg::Instantiate{1005, "Player Cars/Fake", {}, {}, 0, {}}));  // actor 1's range
    ASSERT_TRUE(net.RunUntil([&] { return raw.disconnected; }));
    ASSERT_TRUE(net.RunUntil([&] { return a.heard.Heard("gone:raw"); }));
    // The object must be refused before it is relayed; dropping the sender afterwards would be too
    // late.
    EXPECT_TRUE(a.heard.instantiated.empty());
}

TEST(RoomServiceLimits, FloodingClientIsDropped) {
    RoomServiceSettings s = TestSettings();
    s.maxMessagesPerSecond = 20;
    NetHarness net(s);
    ASSERT_TRUE(net.started);
    TestClient& calm = net.Connected("calm");
    RawPeer raw(net.service.Port());
    net.raw.push_back(&raw);
    ASSERT_TRUE(net.RunUntil([&] { return raw.connected; }));
    raw.Hello();
    // Each ping is valid by itself. 100 in one burst are five times the 20 allowed per second, so
    // the rate alone is at fault.
    for (int i = 0; i < 100; ++i) raw.Send(EncodeMessage(msg::Ping{0}));
    ASSERT_TRUE(net.RunUntil([&] { return raw.disconnected; }));
    EXPECT_EQ(raw.disconnectData, static_cast<uint32_t>(DisconnectReason::RateLimited));
    EXPECT_TRUE(calm.client.IsConnectedAndReady());
    // Counted once for the peer, even though many of its pings were over the limit.
    EXPECT_EQ(net.service.GetStats().violations, 1u);
}

TEST(RoomServiceLimits, SilentPeerIsDroppedAfterTheHandshakeTimeout) {
    RoomServiceSettings s = TestSettings();
    s.handshakeTimeoutSeconds = 0.2;
    NetHarness net(s);
    ASSERT_TRUE(net.started);
    RawPeer silent(net.service.Port());
    net.raw.push_back(&silent);
    // The transport connection succeeds without a Hello, so ending it is up to the service's own
    // timeout.
    ASSERT_TRUE(net.RunUntil([&] { return silent.connected; }));
    ASSERT_TRUE(net.RunUntil([&] { return silent.disconnected; }));
    EXPECT_EQ(silent.disconnectData, static_cast<uint32_t>(DisconnectReason::HandshakeTimeout));
}

TEST(RoomClientConnection, SilentAddressEndsInATimeoutNotAHang) {
    // A bound socket that never answers, so the attempt is neither accepted nor refused.
    EnsureEnetInitialized();
    ENetSocket silent = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
    // The zeroed port lets the system pick a free one at bind time; the address is read back below
    // to learn which.
    ENetAddress a{};
    enet_address_set_host_ip(&a, "127.0.0.1");
    ASSERT_EQ(enet_socket_bind(silent, &a), 0);
    enet_socket_get_address(silent, &a);

    TestClient c;
    RoomConnectSettings s;
    s.port = a.port;
    s.connectTimeoutMs = 200;
    ASSERT_TRUE(c.client.Connect(s));
    // There is no harness here, so the client is serviced by hand. The 5 s cap turns a hang into a
    // failed check, well beyond the 200 ms timeout being tested.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!c.heard.Heard("disconnected") && std::chrono::steady_clock::now() < until) {
        c.client.Service();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Closed only after the loop, because a closed port could make the system answer with an error
    // and the attempt would no longer be met with silence.
    enet_socket_destroy(silent);
    EXPECT_EQ(c.heard.disconnectReason, DisconnectReason::Timeout);
    EXPECT_EQ(c.client.State(), ClientState::Disconnected);
    EXPECT_FALSE(c.heard.Heard("master"));
}

TEST(RoomServiceLimits, RoomCountAndSizeAreCapped) {
    RoomServiceSettings s = TestSettings();
    s.maxRooms = 1;
    s.maxPlayersPerRoom = 2;
    NetHarness net(s);
    ASSERT_TRUE(net.started);
    TestClient& a = net.Connected("A");
    a.client.CreateRoom("one", Options(0));  // 0 = as many as the service allows
    ASSERT_TRUE(net.RunUntil([&] { return a.client.InRoom(); }));
    // The request for 0 is resolved to the service's cap of 2, and the client sees the resolved
    // value.
    EXPECT_EQ(a.client.Room()->maxPlayers, 2);
    TestClient& b = net.Connected("B");
    b.client.CreateRoom("two", Options());
    ASSERT_TRUE(net.RunUntil([&] { return b.heard.Heard("create-failed"); }));
    EXPECT_EQ(b.heard.lastError, ErrorCode::TooManyRooms);
}

}  // namespace
}  // namespace gx::test

namespace gx::test {
namespace {

TEST(RoomChatPasses, EachPlayerGetsAPassOfItsRoomAndLosesItOnLeaving) {
    RoomServiceSettings settings = TestSettings();
    settings.chatPasses = std::make_shared<ChatPasses>();
    NetHarness net(settings);
    ASSERT_TRUE(net.started);
    TestClient& a = net.Connected("A");
    a.client.CreateRoom("R", Options());
    TestClient& b = net.Connected("B");
    ASSERT_TRUE(net.RunUntil([&] { return a.client.InRoom(); }));
    b.client.JoinRoom("R");
    ASSERT_TRUE(net.RunUntil([&] { return b.client.InRoom(); }));
    const std::string passA = a.client.Room()->chatPass, passB = b.client.Room()->chatPass;
    EXPECT_EQ(passA.size(), 32u);
    EXPECT_NE(passA, passB);
    EXPECT_TRUE(settings.chatPasses->Admits(passA, "R Chat", "A"));
    EXPECT_FALSE(settings.chatPasses->Admits(passA, "R Chat", "B"));
    for (const auto& line : net.log) EXPECT_EQ(line.find(passA), std::string::npos);

    b.client.SetNickname("Bea");
    ASSERT_TRUE(net.RunUntil([&] { return settings.chatPasses->Admits(passB, "R Chat", "Bea"); }));
    EXPECT_FALSE(settings.chatPasses->Admits(passB, "R Chat", "B"));

    a.client.KickPlayer(b.client.LocalActor());
    ASSERT_TRUE(net.RunUntil([&] { return !b.client.InRoom(); }));
    EXPECT_FALSE(settings.chatPasses->Admits(passB, "R Chat", "Bea"));
    a.client.LeaveRoom();
    EXPECT_TRUE(net.RunUntil([&] { return settings.chatPasses->Live() == 0; }));
}

// The stream payloads a raw peer received, one list per packet that carried any.
std::vector<std::vector<uint8_t>> StreamsByPacket(const RawPeer& raw) {
    std::vector<std::vector<uint8_t>> packets;
    std::vector<std::span<const uint8_t>> messages;
    for (const auto& packet : raw.received) {
        if (!SplitBatch(packet, messages)) messages = {std::span<const uint8_t>(packet)};
        std::vector<uint8_t> firstBytes;
        for (auto m : messages) {
            int32_t sender = 0, viewId = 0;
            std::span<const uint8_t> payload;
            if (DecodeStreamEvent(m, sender, viewId, payload) && !payload.empty()) firstBytes.push_back(payload[0]);
        }
        if (!firstBytes.empty()) packets.push_back(firstBytes);
    }
    return packets;
}

struct FlushCase {
    double flushMs;
    std::vector<std::vector<uint8_t>> packets;  // what the raw peer gets for streams 1, 2, 3
};

// Three states sent 10 ms apart after a quiet spell: held for one packet when the flush interval
// spans them, each sent at once without one.
TEST(RoomServiceFlush, MessagesWithinOneFlushShareOnePacketInOrder) {
    for (const FlushCase& c : {FlushCase{0, {{1}, {2}, {3}}}, FlushCase{200, {{1, 2, 3}}}}) {
        SCOPED_TRACE(c.flushMs);
        RoomServiceSettings s = TestSettings();
        s.flushMs = s.maxFlushMs = c.flushMs;
        NetHarness net(s);
        ASSERT_TRUE(net.started);
        TestClient& a = net.Connected("A");
        a.client.CreateRoom("R", Options());
        ASSERT_TRUE(net.RunUntil([&] { return a.client.InRoom(); }));
        const int32_t car = a.client.Instantiate("Player Cars/Interceptor", {}, {});
        RawPeer raw(net.service.Port());
        net.raw.push_back(&raw);
        ASSERT_TRUE(net.RunUntil([&] { return raw.connected; }));
        raw.Hello();
        raw.Send(EncodeMessage(msg::JoinRoom{"R", {}}));
        ASSERT_TRUE(net.RunUntil([&] { return a.heard.Heard("entered:raw"); }));

        a.client.SendStream(car, std::vector<uint8_t>{0}, false);
        ASSERT_TRUE(net.RunUntil([&] { return StreamsByPacket(raw).size() == 1; }));
        raw.received.clear();
        for (uint8_t i = 1; i <= 3; ++i) {
            a.client.SendStream(car, std::vector<uint8_t>{i}, false);
            net.RunFor(0.01);
        }
        ASSERT_TRUE(net.RunUntil([&] {
            size_t n = 0;
            for (const auto& p : StreamsByPacket(raw)) n += p.size();
            return n == 3;
        }));
        EXPECT_EQ(StreamsByPacket(raw), c.packets);
    }
}

TEST(RoomServiceFlush, BatchedReliableCallsSurviveALossyLinkInOrder) {
    RoomServiceSettings s = TestSettings();
    s.flushMs = s.maxFlushMs = 20;
    NetHarness net(s);
    ASSERT_TRUE(net.started);
    LossyLink link(net.service.Port(), 0.25);
    net.link = &link;
    TestClient& a = net.Connected("A");
    a.client.CreateRoom("R", Options());
    ASSERT_TRUE(net.RunUntil([&] { return a.client.InRoom(); }));
    RoomConnectSettings viaLink;
    viaLink.port = link.Port();
    TestClient& b = net.AddClientAt("B", viaLink);
    ASSERT_TRUE(net.RunUntil([&] { return b.client.IsConnectedAndReady(); }, 10.0));
    b.client.JoinRoom("R");
    ASSERT_TRUE(net.RunUntil([&] { return b.client.InRoom(); }, 10.0));

    constexpr int32_t kCalls = 60;
    for (int32_t i = 0; i < kCalls; ++i) {
        a.client.Rpc(1, "Step", RpcTarget::Others, {i});
        if (i % 6 == 5) net.Pump();  // a few calls per datagram, several datagrams per flush
    }
    ASSERT_TRUE(net.RunUntil([&] { return b.heard.rpcs.size() == kCalls; }, 10.0));
    for (int32_t i = 0; i < kCalls; ++i) EXPECT_EQ(std::get<int32_t>(b.heard.rpcs[i].args.at(0)), i);
    EXPECT_LT(net.service.GetStats().packetsSent, net.service.GetStats().messagesIn);
}

}  // namespace
}  // namespace gx::test
