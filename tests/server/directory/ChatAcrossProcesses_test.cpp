// One room's chat with its players on two chat processes, carried over Redis.
#include <gtest/gtest.h>

#include "chat/ChatService.h"
#include "platform/chat/ChatClient.h"
#include "server/NetHarness.h"
#include "server/directory/RedisProcess.h"

namespace gx::test {
namespace {

struct Lines : ChatClientListener {
    std::vector<std::string> said;  // "sender: message", in arrival order
    std::vector<ChatErrorCode> errors;
    std::set<std::string> unsubscribed;
    void OnGetMessages(const std::string&, const std::vector<std::string>& senders,
                       const std::vector<std::string>& messages) override {
        for (size_t i = 0; i < messages.size(); ++i) said.push_back(senders[i] + ": " + messages[i]);
    }
    void OnChatError(ChatErrorCode code, const std::string&, const std::string&) override {
        errors.push_back(code);
    }
    void OnUnsubscribed(const std::string& channel) override { unsubscribed.insert(channel); }
};

struct Player {
    TestClient room;
    Lines heard;
    ChatClient chat{&heard};
};

class ChatAcrossProcessesTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!RedisInstalled()) GTEST_SKIP() << "redis-server is not installed (./gx setup installs it)";
        ASSERT_TRUE(redis.Start());
        auto passes = std::make_shared<ChatPasses>();
        RoomServiceSettings rs = TestSettings();
        rs.chatPasses = passes;
        rs.directoryUrl = redis.Url();
        rs.directoryTtlSeconds = 1.0;
        rooms = std::make_unique<RoomService>(rs, [](std::string_view) {});
        ASSERT_TRUE(rooms->Start());
        for (auto* chat : {&chatA, &chatB}) {
            ChatServiceSettings cs;
            cs.port = 0;
            // Each chat process knows only the passes of its own room service.
            cs.chatPasses = chat == &chatA ? passes : std::make_shared<ChatPasses>();
            cs.directoryUrl = redis.Url();
            *chat = std::make_unique<ChatService>(cs, [](std::string_view) {});
            ASSERT_TRUE((*chat)->Start());
        }
    }

    bool RunUntil(const std::function<bool()>& done, double seconds = 5.0) {
        return WaitFor(
            [&] {
                if (rooms && roomsAlive) rooms->Service(0);
                chatA->Service(0);
                chatB->Service(0);
                for (auto& p : players) {
                    p->room.client.Service();
                    p->chat.Service();
                }
                return done();
            },
            seconds);
    }

    // A player in room "Dock" whose chat sits on `chat`.
    Player& Join(const std::string& name, ChatService& chat) {
        players.push_back(std::make_unique<Player>());
        Player& p = *players.back();
        p.room.client.SetNickname(name);
        RoomConnectSettings rc;
        rc.port = rooms->Port();
        p.room.client.Connect(rc);
        EXPECT_TRUE(RunUntil([&] { return p.room.client.IsConnectedAndReady(); }));
        if (players.size() == 1) {
            p.room.client.CreateRoom("Dock", {});
        } else {
            p.room.client.JoinRoom("Dock");
        }
        EXPECT_TRUE(RunUntil([&] { return p.room.client.InRoom(); }));
        ChatConnectSettings cc;
        cc.port = chat.Port();
        p.chat.Connect(cc, name);
        EXPECT_TRUE(RunUntil([&] { return p.chat.IsConnected(); }));
        p.chat.Subscribe(kChannel, kDefaultHistory, p.room.client.Room()->chatPass);
        EXPECT_TRUE(RunUntil([&] { return p.chat.Channels().count(kChannel) == 1; })) << name;
        return p;
    }

    static constexpr const char* kChannel = "Dock Chat";
    RedisProcess redis;
    std::unique_ptr<RoomService> rooms;
    bool roomsAlive = true;  // false: the room process hangs or died, and says nothing more
    std::unique_ptr<ChatService> chatA, chatB;
    std::vector<std::unique_ptr<Player>> players;
};

TEST_F(ChatAcrossProcessesTest, LinesCrossProcessesAndHistoryIsKeptOnce) {
    Player& ann = Join("Ann", *chatA);
    Player& ben = Join("Ben", *chatB);

    ann.chat.Publish(kChannel, "on my way");
    ASSERT_TRUE(RunUntil([&] { return ben.heard.said.size() == 1; }));
    ben.chat.Publish(kChannel, "copy that");
    ASSERT_TRUE(RunUntil([&] { return ann.heard.said.size() == 2; }));
    EXPECT_EQ(ann.heard.said, (std::vector<std::string>{"Ann: on my way", "Ben: copy that"}));
    EXPECT_EQ(ben.heard.said, ann.heard.said);

    // A later player on either process gets each line once, in order.
    Player& cal = Join("Cal", *chatB);
    Player& dee = Join("Dee", *chatA);
    EXPECT_TRUE(RunUntil([&] { return cal.heard.said.size() >= 2 && dee.heard.said.size() >= 2; }));
    RunUntil([] { return false; }, 0.2);
    EXPECT_EQ(cal.heard.said, ann.heard.said);
    EXPECT_EQ(dee.heard.said, ann.heard.said);
    EXPECT_EQ(ann.heard.said.size(), 2u) << "nobody hears a line twice";
}

TEST_F(ChatAcrossProcessesTest, LeavingTheRoomClosesItsChatOnTheOtherProcessToo) {
    Player& ann = Join("Ann", *chatA);
    Player& ben = Join("Ben", *chatB);
    ben.room.client.LeaveRoom();
    EXPECT_TRUE(RunUntil([&] { return ben.heard.unsubscribed.count(kChannel) == 1; }));
    ann.chat.Publish(kChannel, "gone?");
    EXPECT_TRUE(RunUntil([&] { return ann.heard.said.size() == 1; }));
    EXPECT_TRUE(ben.heard.said.empty());

    // A made-up pass gets nobody in.
    players.push_back(std::make_unique<Player>());
    Player& eve = *players.back();
    ChatConnectSettings cc;
    cc.port = chatB->Port();
    eve.chat.Connect(cc, "Eve");
    ASSERT_TRUE(RunUntil([&] { return eve.chat.IsConnected(); }));
    eve.chat.Subscribe(kChannel, kDefaultHistory, std::string(32, 'f'));
    EXPECT_TRUE(RunUntil([&] { return !eve.heard.errors.empty(); }));
    EXPECT_EQ(eve.heard.errors.front(), ChatErrorCode::NotAllowed);
    EXPECT_EQ(eve.chat.Channels().count(kChannel), 0u);
}

TEST_F(ChatAcrossProcessesTest, LinesCrossAgainOnceRedisIsBack) {
    Player& ann = Join("Ann", *chatA);
    Player& ben = Join("Ben", *chatB);
    redis.Stop();
    ASSERT_TRUE(redis.Start());
    // Lines said while the backplane reconnects may be lost; later ones get through.
    auto next = std::chrono::steady_clock::now();
    EXPECT_TRUE(RunUntil(
        [&] {
            if (std::chrono::steady_clock::now() >= next) {
                ann.chat.Publish(kChannel, "radio check");
                next += std::chrono::milliseconds(300);
            }
            return !ben.heard.said.empty();
        },
        6.0));
    EXPECT_EQ(ben.heard.said.front(), "Ann: radio check");
}

TEST_F(ChatAcrossProcessesTest, ARoomProcessThatStopsOrDiesTakesItsChatsWithIt) {
    Join("Ann", *chatA);
    Player& ben = Join("Ben", *chatB);
    // Dead without a word: nothing is revoked, the passes just stop being renewed.
    roomsAlive = false;
    EXPECT_TRUE(RunUntil([&] { return ben.heard.unsubscribed.count(kChannel) == 1; }, 8.0));
    EXPECT_EQ(ben.chat.Channels().count(kChannel), 0u);

    // A clean stop takes its passes back at once.
    roomsAlive = true;
    Player& cal = Join("Cal", *chatB);
    rooms.reset();
    EXPECT_TRUE(RunUntil([&] { return cal.heard.unsubscribed.count(kChannel) == 1; }, 1.0));
}

}  // namespace
}  // namespace gx::test
