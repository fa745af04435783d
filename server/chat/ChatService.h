#pragma once

#include <enet/enet.h>

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/ChatPasses.h"
#include "common/ConnectionGuard.h"
#include "common/LogSink.h"
#include "common/TokenBucket.h"
#include "platform/chat/ChatProtocol.h"

namespace gx {

struct ChatServiceSettings {
    std::string bindAddress = "127.0.0.1";
    uint16_t port = kDefaultChatPort;  // 0 = any free port (tests)
    std::string appId = kDefaultAppId;
    std::string appVersion = kDefaultAppVersion;
    // Shared with the room service of the same process: with it, a channel admits only the room's
    // players (a live chat pass under the connection's name); without it every channel is open.
    std::shared_ptr<ChatPasses> chatPasses;

    size_t maxClients = 4000;
    size_t maxMessageLength = 256;  // bytes of one chat line
    size_t maxChannelNameLength = 64;
    size_t maxUserIdLength = 32;
    size_t maxChannelsPerClient = 16;
    size_t defaultHistory = 20;          // lines sent on subscribe when the client asks for the default
    size_t maxHistory = 100;             // lines a channel keeps
    uint32_t publishesPerSecond = 5;     // per client, with twice that as burst; excess is refused
    uint32_t maxMessagesPerSecond = 50;  // all traffic per client, twice as burst; excess disconnects
    size_t maxPacketSize = 2048;
    double handshakeTimeoutSeconds = 5.0;
    // Pending connections, silent peers, fragments; its message size follows maxPacketSize.
    ConnectionGuardSettings guard;

    // A cluster: channels shared with the other chat processes over Redis ("redis://HOST:PORT"),
    // history kept there, and chat passes of every process's room service honoured.
    std::string directoryUrl;
};

class ChatBackplane;

// Public channels by name: created on first subscribe, dropped with their last subscriber.
// Lines published during one Service() call go out as one batch per channel.
class ChatService {
public:
    struct Stats {
        size_t clients = 0;
        size_t channels = 0;
        uint64_t published = 0;
        uint64_t refused = 0;     // over-long or over-rate lines
        uint64_t violations = 0;  // senders dropped
    };

    explicit ChatService(ChatServiceSettings settings, LogSink log = StderrLogSink());
    ~ChatService();
    ChatService(const ChatService&) = delete;
    ChatService& operator=(const ChatService&) = delete;

    bool Start(std::string* error = nullptr);
    uint16_t Port() const { return port_; }
    void Service(uint32_t timeoutMs = 0);
    void Shutdown();

    const Stats& GetStats() const { return stats_; }

private:
    struct Client {
        uint32_t id = 0;
        ENetPeer* peer = nullptr;
        std::string address;
        bool welcomed = false;
        bool closing = false;
        double connectedAt = 0;
        std::string userId;
        std::set<std::string> channels;
        std::map<std::string, std::string> passes;  // channel -> the pass it was entered with
        std::set<std::string> remotePasses;         // of those, the ones another process issued
        TokenBucket traffic;
        TokenBucket publishes;
    };

    struct Channel {
        std::set<Client*> subscribers;
        std::deque<std::pair<std::string, std::string>> history;  // (sender, message)
        chatmsg::Messages pending;
    };

    void HandleReceive(Client& c, ENetPacket* packet);
    void OnHello(Client& c, const chatmsg::Hello& m);
    void OnSubscribe(Client& c, const chatmsg::Subscribe& m);
    void OnUnsubscribe(Client& c, const std::string& channel);
    void OnPublish(Client& c, chatmsg::Publish& m);
    void LeaveChannel(Client& c, const std::string& name);
    void HandleDisconnect(ENetPeer* peer);
    void DropGuarded();
    void Drop(Client& c, DisconnectReason reason, const std::string& detail);
    void SendError(Client& c, ChatErrorCode code, const std::string& channel, const std::string& detail);
    void FlushBatches();
    bool Admitted(const Client& c, const std::string& channel) const;
    void EvictRevoked();
    void CheckHandshakes();
    double Now() const;

    // The cluster (ChatServiceCluster.cpp); all of them do nothing without a backplane.
    bool StartBackplane(std::string* error);
    bool AdmitsRemote(Client& c, const chatmsg::Subscribe& m);
    void ChannelOpened(const std::string& name);
    void ChannelClosed(const std::string& name);
    bool SendSharedHistory(Client& c, const std::string& channel, size_t count);
    void ShareBatch(const std::string& channel, const chatmsg::Messages& batch);
    void ServiceBackplane();
    void Evict(Client& c, const std::string& channel);
    void CheckRemotePasses();
    void Log(const std::string& line);

    ChatServiceSettings settings_;
    LogSink log_;
    ValueLimits limits_;
    ENetHost* host_ = nullptr;
    ConnectionGuard guard_;
    uint16_t port_ = 0;
    bool stopped_ = false;
    uint64_t startTicks_ = 0;
    uint32_t nextClientId_ = 1;
    double lastHandshakeCheck_ = 0;
    std::unordered_map<uint32_t, std::unique_ptr<Client>> clients_;
    std::map<std::string, Channel> channels_;
    std::set<std::string> dirty_;  // channels with pending lines
    Stats stats_;
    std::unique_ptr<ChatBackplane> backplane_;
    double nextPassCheck_ = 0;
    std::set<std::string> passMissingOnce_;  // digests absent at the last check
};

}  // namespace gx
