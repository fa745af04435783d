/*
 * Drives a RoomClient without a server, first in offline mode and then while disconnected, and
 * checks its state and what its listener hears. The fixture turns offline mode on and creates a
 * room before a test body starts, so those tests begin inside a room with three lines already
 * logged. A test then makes requests, calls Service() to have queued callbacks delivered, and
 * looks at the shared recorder.
 */
#include "platform/net/RoomClient.h"

#include <gtest/gtest.h>

namespace gx {
namespace {

// Connection, room and failure callbacks become short words in one list, so a test can compare
// their order; RPCs and levels keep their payload in lists of their own. Nothing clears the lists,
// so counts include what SetUp caused.
struct Heard : RoomClientListener {
    std::vector<std::string> lines;
    std::vector<msg::RpcEvent> rpcs;
    std::vector<int32_t> levels;
    void OnConnectedToMaster() override { lines.push_back("master"); }
    void OnJoinedLobby() override { lines.push_back("lobby"); }
    void OnCreatedRoom() override { lines.push_back("created"); }
    void OnJoinedRoom() override { lines.push_back("joined"); }
    void OnLeftRoom(LeaveReason) override { lines.push_back("left"); }
    void OnPlayerPropertiesUpdate(const PlayerInfo&, const Properties&) override { lines.push_back("props"); }
    void OnRoomPropertiesUpdate(const Properties&) override { lines.push_back("room-props"); }
    void OnOperationFailed(RoomMsg, ErrorCode, const std::string&) override { lines.push_back("failed"); }
    void OnRpc(const msg::RpcEvent& e) override { rpcs.push_back(e); }
    void OnLoadLevel(int32_t level) override { levels.push_back(level); }
};

class OfflineRoomClient : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test goes on without a room.
    void SetUp() override {
        client.AddListener(&heard);
        client.SetNickname("Player_7");
        client.automaticallySyncScene = true;
        ASSERT_TRUE(client.SetOfflineMode(true));
        client.Service();
        client.CreateRoom("solo", RoomOptions{});
        client.Service();
        ASSERT_TRUE(client.InRoom());
    }
    RoomClient client;
    Heard heard;
};

TEST_F(OfflineRoomClient, RoomHoldsOnlyTheLocalMaster) {
    EXPECT_EQ(heard.lines, (std::vector<std::string>{"master", "created", "joined"}));
    EXPECT_TRUE(client.IsMasterClient());
    EXPECT_TRUE(client.IsConnectedAndReady());
    ASSERT_EQ(client.PlayerList().size(), 1u);
    EXPECT_EQ(client.PlayerList()[0].nickname, "Player_7");
    std::string error;
    // Offline mode and a real connection exclude each other: Connect must refuse and mention
    // "offline" in its error text, whose other wording is left free.
    EXPECT_FALSE(client.Connect({}, &error));
    EXPECT_NE(error.find("offline"), std::string::npos);
}

TEST_F(OfflineRoomClient, CallsToAllReachOnlyYouOnTheNextService) {
    client.Rpc(1, "NetworkPlayerSpawned", RpcTarget::AllBuffered, {int32_t{1001}});
    // The sole player is also the master, so AllBuffered and MasterClient both reach it, while
    // Others has nobody to reach. Three calls therefore give two deliveries.
    client.Rpc(1, "Others", RpcTarget::Others);
    client.Rpc(1, "ToMaster", RpcTarget::MasterClient);
    EXPECT_TRUE(heard.rpcs.empty());  // never inside the call itself
    client.Service();
    ASSERT_EQ(heard.rpcs.size(), 2u);
    EXPECT_EQ(heard.rpcs[0].method, "NetworkPlayerSpawned");
    EXPECT_EQ(heard.rpcs[0].sender, client.LocalActor());
    EXPECT_EQ(heard.rpcs[1].method, "ToMaster");
    // A second Service() must not repeat deliveries, not even the buffered one.
    client.Service();
    EXPECT_EQ(heard.rpcs.size(), 2u);
}

TEST_F(OfflineRoomClient, ObjectsPropertiesAndLevelsWorkLocally) {
    int32_t a = client.Instantiate("Player Cars/Interceptor", {}, {});
    int32_t b = client.Instantiate("Player Cars/Cruiser", {}, {});
    EXPECT_EQ(a, 1001);
    EXPECT_EQ(b, 1002);
    EXPECT_TRUE(client.IsMine(a));
    client.Destroy(a);
    // -1 means that no owner is known for the id. Destroy works at once, with no Service() in
    // between.
    EXPECT_EQ(client.OwnerOf(a), -1);

    client.SetLocalPlayerProperties({{"SpawnPoint", int32_t{0}}});
    // Read back before Service() runs. The fallback of -99 differs from the stored 0, so a lost
    // key cannot pass.
    EXPECT_EQ(GetProperty<int32_t>(client.LocalPlayerProperties(), "SpawnPoint", -99), 0);
    client.SetRoomProperties({{"map_index", int32_t{1}}});
    client.SetRoomOpen(false);
    client.LoadLevel(2);
    client.Service();
    EXPECT_EQ(GetProperty<int32_t>(client.Room()->customProperties, "map_index", -1), 1);
    EXPECT_FALSE(client.Room()->isOpen);
    EXPECT_EQ(heard.levels, std::vector<int32_t>{2});
    EXPECT_EQ(std::count(heard.lines.begin(), heard.lines.end(), "props"), 1);

    // The room has no player 2, so the request must end in OnOperationFailed. The line is searched
    // for, not expected last, because leaving adds more lines after it.
    client.KickPlayer(2);
    client.LeaveRoom();
    client.Service();
    EXPECT_EQ(heard.lines.back(), "master");  // back on the (local) master after leaving
    EXPECT_NE(std::find(heard.lines.begin(), heard.lines.end(), "failed"), heard.lines.end());
    EXPECT_FALSE(client.InRoom());
}

TEST_F(OfflineRoomClient, PausedQueueHoldsDeliveriesUntilResumed) {
    client.SetMessageQueueRunning(false);
    client.Rpc(1, "Later", RpcTarget::All);
    client.Service();
    // Service() still runs while the queue is paused, but the call is kept rather than dropped, as
    // the delivery after resuming shows.
    EXPECT_TRUE(heard.rpcs.empty());
    client.SetMessageQueueRunning(true);
    client.Service();
    EXPECT_EQ(heard.rpcs.size(), 1u);
}

TEST(RoomClient, OperationsWhileDisconnectedDoNothing) {
    RoomClient client;
    Heard heard;
    client.AddListener(&heard);
    client.CreateRoom("x", {});
    client.JoinLobby();
    client.Rpc(1, "M", RpcTarget::All);
    // 0 is the id returned when nothing was created.
    EXPECT_EQ(client.Instantiate("p", {}, {}), 0);
    client.Service();
    // Even "failed" must be absent: outside a connection these requests are ignored without a
    // callback.
    EXPECT_TRUE(heard.lines.empty());
    EXPECT_EQ(client.State(), ClientState::Disconnected);
    EXPECT_STREQ(ToString(client.State()), "Disconnected");
}

}  // namespace
}  // namespace gx
