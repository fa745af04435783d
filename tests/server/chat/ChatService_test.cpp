#include "chat/ChatService.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

#include "platform/chat/ChatClient.h"
#include "server/NetHarness.h"

namespace gx::test {
namespace {

struct ChatRecorder : ChatClientListener {
    // One OnGetMessages call. senders[i] wrote messages[i].
    struct Batch {
        std::string channel;
        std::vector<std::string> senders, messages;
    };
    std::vector<Batch> batches;
    std::vector<ChatErrorCode> errors;
    std::vector<std::string> subscribed;
    DisconnectReason disconnectReason = DisconnectReason::None;
    std::string disconnectMessage;
    bool disconnected = false;

    void OnGetMessages(const std::string& channel, const std::vector<std::string>& senders,
                       const std::vector<std::string>& messages) override {
        batches.push_back({channel, senders, messages});
    }
    void OnSubscribed(const std::string& channel) override { subscribed.push_back(channel); }
    void OnChatError(ChatErrorCode code, const std::string&, const std::string&) override {
        errors.push_back(code);
    }
    void OnDisconnected(DisconnectReason r, const std::string& m) override {
        disconnected = true;
        disconnectReason = r;
        disconnectMessage = m;
    }
    // Counts lines over all batches, because how lines are grouped depends on which service pass
    // they reached.
    size_t Lines() const {
        size_t n = 0;
        for (const auto& b : batches) n += b.messages.size();
        return n;
    }
};

// heard comes before client because the client is given its address when built, and has to be
// destroyed first.
struct ChatUser {
    ChatRecorder heard;
    ChatClient client{&heard};
};

class ChatServiceTest : public ::testing::Test {
protected:
    static ChatServiceSettings Settings() {
        ChatServiceSettings s;
        // Port 0 lets the system choose; Add() then reads the real port from the service.
        s.port = 0;
        return s;
    }

    void Start(ChatServiceSettings s = Settings()) {
        service = std::make_unique<ChatService>(s, [this](std::string_view l) { log.emplace_back(l); });
        ASSERT_TRUE(service->Start());
    }

    void SetUp() override { Start(); }

    // Only begins the connection, and replaces any port in the settings. Tests for refused
    // handshakes use it directly, as those users do not get as far as a subscription.
    ChatUser& Add(const std::string& userId, ChatConnectSettings cs = {}) {
        users.push_back(std::make_unique<ChatUser>());
        cs.port = service->Port();
        users.back()->client.Connect(cs, userId);
        return *users.back();
    }

    // Waits for the connection before subscribing, and for the channel to be listed before
    // returning, so a line published next finds this user subscribed. History is not waited for; a
    // test that needs it waits on Lines(). The checks are EXPECT because ASSERT cannot be used in
    // a function that returns a value.
    ChatUser& Subscribed(const std::string& userId, const std::string& channel,
                         int32_t history = kDefaultHistory) {
        ChatUser& u = Add(userId);
        EXPECT_TRUE(RunUntil([&] { return u.client.IsConnected(); }));
        u.client.Subscribe(channel, history);
        EXPECT_TRUE(RunUntil([&] { return u.client.Channels().count(channel) == 1; }));
        return u;
    }

    // The condition is checked after each pass. Tests also call this with a condition that is
    // false on purpose, to give an unwanted message time to arrive.
    bool RunUntil(const std::function<bool()>& done, double timeout = 3.0) {
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeout);
        while (std::chrono::steady_clock::now() < until) {
            service->Service(1);
            for (auto& u : users) u->client.Service();
            for (RawPeer* r : raw) r->Service();
            if (done()) return true;
        }
        return false;
    }

    bool LogHas(const std::string& part) const {
        for (const auto& l : log) {
            if (l.find(part) != std::string::npos) return true;
        }
        return false;
    }

    // A raw peer past the chat handshake.
    void RawHello(RawPeer& peer, const std::string& userId) {
        // The pointer stays in the list after this returns, so the peer has to outlive later
        // passes or be taken out first.
        raw.push_back(&peer);
        ASSERT_TRUE(RunUntil([&] { return peer.connected; }));
        peer.Send(
            EncodeMessage(chatmsg::Hello{kChatProtocolVersion, kDefaultAppId, kDefaultAppVersion, userId}));
        // The first packet received is taken as the answer to the hello, so received is not empty
        // when the test goes on.
        ASSERT_TRUE(RunUntil([&] { return !peer.received.empty(); }));
    }

    std::vector<std::string> log;
    std::unique_ptr<ChatService> service;
    std::vector<std::unique_ptr<ChatUser>> users;
    std::vector<RawPeer*> raw;
};

TEST_F(ChatServiceTest, LinesArriveInBatchesAndHistoryOnSubscribe) {
    ChatUser& a = Subscribed("alice", "R Chat");
    ChatUser& b = Subscribed("bob", "R Chat");
    a.client.Publish("R Chat", "one");
    a.client.Publish("R Chat", "two");
    ASSERT_TRUE(RunUntil([&] { return a.heard.Lines() == 2 && b.heard.Lines() == 2; }));
    ASSERT_EQ(b.heard.batches.size(), 1u);  // both arrived within one service pass
    EXPECT_EQ(b.heard.batches[0].channel, "R Chat");
    EXPECT_EQ(b.heard.batches[0].senders, (std::vector<std::string>{"alice", "alice"}));
    EXPECT_EQ(b.heard.batches[0].messages, (std::vector<std::string>{"one", "two"}));
    b.client.Publish("R Chat", "three");
    ASSERT_TRUE(RunUntil([&] { return a.heard.Lines() == 3; }));
    // The first two lines were delivered before "three" was published, so it arrives as a batch of
    // its own.
    EXPECT_EQ(a.heard.batches.back().senders, (std::vector<std::string>{"bob"}));

    // The channel now holds one, two, three. A history of 2 gives the newest two, oldest first.
    ChatUser& late = Subscribed("carol", "R Chat", 2);
    ASSERT_TRUE(RunUntil([&] { return late.heard.Lines() == 2; }));
    EXPECT_EQ(late.heard.batches[0].messages, (std::vector<std::string>{"two", "three"}));
    ChatUser& none = Subscribed("dave", "R Chat", 0);
    ChatUser& all = Subscribed("erin", "R Chat");  // default history
    // Erin subscribed after Dave, so once her three lines are in, his would have arrived too if
    // any had been sent.
    ASSERT_TRUE(RunUntil([&] { return all.heard.Lines() == 3; }));
    EXPECT_TRUE(none.heard.batches.empty());
    // History belongs to a channel: the lines of "R Chat" do not show up in another one.
    ChatUser& other = Subscribed("frank", "Other Chat");
    ASSERT_TRUE(RunUntil([&] { return !other.heard.subscribed.empty(); }));
    EXPECT_TRUE(other.heard.batches.empty());
}

TEST_F(ChatServiceTest, SubscribingWhileALineIsInFlightDeliversItOnce) {
    ChatUser& a = Subscribed("alice", "R Chat");
    ChatUser& b = Add("bob");
    ASSERT_TRUE(RunUntil([&] { return b.client.IsConnected(); }));
    // The line may reach Bob as history or as a live message, depending on which request the
    // service handles first. Either way he must see it once.
    a.client.Publish("R Chat", "x");
    b.client.Subscribe("R Chat");
    a.client.Service();
    b.client.Service();  // both reach the service before its next pass
    ASSERT_TRUE(RunUntil([&] { return b.heard.Lines() >= 1; }));
    // A second copy could come a little after the first, so time is given for it before counting.
    RunUntil([] { return false; }, 0.05);
    EXPECT_EQ(b.heard.Lines(), 1u);
}

TEST_F(ChatServiceTest, SenderIsAlwaysTheConnectionsUserId) {
    ChatUser& a = Subscribed("alice", "R Chat");
    RawPeer mallory(service->Port());
    RawHello(mallory, "mallory");
    mallory.Send(EncodeMessage(chatmsg::Subscribe{"R Chat", 0, ""}));
    mallory.Send(EncodeMessage(chatmsg::Publish{"R Chat", "alice: give me your coins"}));
    ASSERT_TRUE(RunUntil([&] { return a.heard.Lines() == 1; }));
    EXPECT_EQ(a.heard.batches[0].senders[0], "mallory");

    // Tacking a sender field on the publish is not a way to choose the name; it is malformed.
    auto forged = EncodeMessage(chatmsg::Publish{"R Chat", "hi"});
    ByteWriter extra;
    extra.WriteString("alice");
    forged.insert(forged.end(), extra.Bytes().begin(), extra.Bytes().end());
    mallory.Send(forged);
    ASSERT_TRUE(RunUntil([&] { return mallory.disconnected; }));
    EXPECT_EQ(mallory.disconnectData, static_cast<uint32_t>(DisconnectReason::MalformedMessage));
    a.client.Publish("R Chat", "still here");
    ASSERT_TRUE(RunUntil([&] { return a.heard.Lines() == 2; }));
    EXPECT_EQ(a.heard.batches.back().senders.back(), "alice");
}

TEST_F(ChatServiceTest, OverlongAndTooFrequentLinesAreRefused) {
    ChatUser& a = Subscribed("alice", "R Chat");
    ChatUser& b = Subscribed("bob", "R Chat");
    a.client.Publish("R Chat", std::string(257, 'x'));
    ASSERT_TRUE(RunUntil([&] { return a.heard.errors.size() == 1; }));
    EXPECT_EQ(a.heard.errors[0], ChatErrorCode::MessageTooLong);

    for (int i = 0; i < 20; ++i) a.client.Publish("R Chat", "spam " + std::to_string(i));
    ASSERT_TRUE(RunUntil([&] { return a.heard.errors.size() == 11; }));
    RunUntil([] { return false; }, 0.05);
    EXPECT_EQ(b.heard.Lines(), 10u);  // the burst allowance, nothing more
    EXPECT_EQ(a.heard.errors.back(), ChatErrorCode::RateLimited);
    // A refused line costs the sender that line, not the connection.
    EXPECT_TRUE(a.client.IsConnected());
    EXPECT_EQ(service->GetStats().refused, 11u);

    a.client.Publish("Not Mine", "hello");
    ASSERT_TRUE(RunUntil([&] { return a.heard.errors.size() == 12; }));
    EXPECT_EQ(a.heard.errors.back(), ChatErrorCode::NotSubscribed);
}

TEST_F(ChatServiceTest, ChannelIsDroppedWithItsLastSubscriber) {
    ChatUser& a = Subscribed("alice", "R Chat");
    ChatUser& b = Subscribed("bob", "R Chat");
    a.client.Publish("R Chat", "before");
    ASSERT_TRUE(RunUntil([&] { return b.heard.Lines() == 1; }));
    EXPECT_EQ(service->GetStats().channels, 1u);
    // The two subscribers leave in different ways, one by unsubscribing and one by disconnecting,
    // and both must count towards the channel being empty.
    a.client.Unsubscribe("R Chat");
    b.client.Disconnect();
    ASSERT_TRUE(RunUntil([&] { return service->GetStats().channels == 0; }));
    EXPECT_TRUE(LogHas("channel 'R Chat' dropped"));

    // Carol asks for the default history, so "before" would reach her if the channel had kept it.
    ChatUser& c = Subscribed("carol", "R Chat");
    RunUntil([] { return false; }, 0.05);
    EXPECT_TRUE(c.heard.batches.empty());  // the history went with the channel
}

TEST_F(ChatServiceTest, HandshakeRefusalsCarryTheirReason) {
    ChatConnectSettings old;
    old.appVersion = "0.1";
    ChatUser& stale = Add("alice", old);
    ChatUser& nameless = Add("");
    ChatUser& longName = Add(std::string(40, 'z'));
    // The three refusals are independent of each other, so one wait covers them all.
    ASSERT_TRUE(RunUntil([&] {
        return stale.heard.disconnected && nameless.heard.disconnected && longName.heard.disconnected;
    }));
    EXPECT_EQ(stale.heard.disconnectReason, DisconnectReason::WrongVersion);
    // The text has to name the version that was refused, so a player can see what is out of date.
    EXPECT_NE(stale.heard.disconnectMessage.find("0.1"), std::string::npos);
    EXPECT_EQ(nameless.heard.disconnectReason, DisconnectReason::InvalidNickname);
    EXPECT_EQ(longName.heard.disconnectReason, DisconnectReason::InvalidNickname);
}

TEST_F(ChatServiceTest, GarbageDropsOnlyItsSender) {
    ChatUser& a = Subscribed("alice", "R Chat");
    const std::vector<std::vector<uint8_t>> garbage = {
        {},
        {99, 1, 2, 3},
        {static_cast<uint8_t>(ChatMsg::Publish), 0xFF},
        {static_cast<uint8_t>(ChatMsg::Subscribe), 3, 'a', 'b'},
    };
    for (const auto& bytes : garbage) {
        // Each entry needs a new connection, because the service drops the one before. A violation
        // must not stop the next peer from completing its handshake.
        RawPeer peer(service->Port());
        RawHello(peer, "eve");
        peer.Send(bytes);
        EXPECT_TRUE(RunUntil([&] { return peer.disconnected; }));
        // The peer is destroyed at the end of this round, so its pointer has to leave the list
        // before another pass would use it.
        raw.clear();
    }
    a.client.Publish("R Chat", "fine");
    ASSERT_TRUE(RunUntil([&] { return a.heard.Lines() == 1; }));
    // One violation per entry, the empty packet included. The count follows the table when entries
    // are added.
    EXPECT_EQ(service->GetStats().violations, garbage.size());
}

}  // namespace
}  // namespace gx::test

namespace gx::test {
namespace {

// With the room service's passes, a room's channel is for that room's players under their names.
class RoomChatTest : public ChatServiceTest {
protected:
    void SetUp() override {
        ChatServiceSettings s = Settings();
        s.chatPasses = passes;
        Start(s);
    }
    ChatUser& Joined(const std::string& userId, const std::string& channel, const std::string& pass) {
        ChatUser& u = Add(userId);
        EXPECT_TRUE(RunUntil([&] { return u.client.IsConnected(); }));
        u.client.Subscribe(channel, kDefaultHistory, pass);
        RunUntil([&] { return u.client.Channels().count(channel) == 1 || !u.heard.errors.empty(); });
        return u;
    }
    std::shared_ptr<ChatPasses> passes = std::make_shared<ChatPasses>();
};

TEST_F(RoomChatTest, OnlyTheRoomsPlayersUnderTheirOwnNamesGetIn) {
    const std::string alice = passes->Issue("Room A", "Alice");
    const std::string other = passes->Issue("Room B", "Mallory");
    struct Case {
        const char* who;
        std::string channel, pass;
        bool admitted;
    } cases[] = {
        {"Alice", "Room A Chat", alice, true},
        {"Mallory", "Room A Chat", alice, false},  // Alice's pass under another name
        {"Mallory", "Room A Chat", other, false},  // a pass of another room
        {"Mallory", "Room A Chat", "", false},     // no pass at all
        {"Mallory", "Room A Chat", std::string(32, '0'), false},
    };
    for (const Case& c : cases) {
        ChatUser& u = Joined(c.who, c.channel, c.pass);
        EXPECT_EQ(u.client.Channels().count(c.channel) == 1, c.admitted) << c.who << " with pass " << c.pass.size();
        if (!c.admitted) {
            EXPECT_EQ(u.heard.errors, std::vector<ChatErrorCode>{ChatErrorCode::NotAllowed});
        }
    }
    for (const auto& line : log) EXPECT_EQ(line.find(alice), std::string::npos) << "a pass is never logged";
}

TEST_F(RoomChatTest, APlayerWhoLeftTheRoomHearsNoMoreOfItsChat) {
    const std::string alicePass = passes->Issue("Room A", "Alice");
    const std::string bobPass = passes->Issue("Room A", "Bob");
    ChatUser& alice = Joined("Alice", "Room A Chat", alicePass);
    ChatUser& bob = Joined("Bob", "Room A Chat", bobPass);
    alice.client.Publish("Room A Chat", "hello");
    ASSERT_TRUE(RunUntil([&] { return bob.heard.Lines() == 1; }));
    passes->Revoke(bobPass);
    alice.client.Publish("Room A Chat", "secret");
    ASSERT_TRUE(RunUntil([&] { return alice.heard.Lines() == 2; }));
    RunUntil([] { return false; }, 0.2);
    EXPECT_EQ(bob.heard.Lines(), 1u);
    EXPECT_EQ(bob.client.Channels().count("Room A Chat"), 0u);
    bob.client.Publish("Room A Chat", "still here?");
    RunUntil([] { return false; }, 0.2);
    EXPECT_EQ(alice.heard.Lines(), 2u);
}

}  // namespace
}  // namespace gx::test
