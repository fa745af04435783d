#pragma once

#include <enet/enet.h>

#include <cstdint>
#include <set>
#include <string>

#include "platform/chat/ChatClientListener.h"
#include "platform/chat/ChatProtocol.h"

namespace gx {

struct ChatConnectSettings {
    std::string host = "127.0.0.1";
    uint16_t port = kDefaultChatPort;
    std::string appId = kDefaultAppId;
    std::string appVersion = kDefaultAppVersion;
};

// Client of the chat service. Call Service() once per frame; callbacks run inside it.
class ChatClient {
public:
    explicit ChatClient(ChatClientListener* listener = nullptr) : listener_(listener) {}
    // Drops the connection without a callback to the listener.
    ~ChatClient();
    // A copy would share the raw ENet pointers, and both destructors would destroy the same host.
    ChatClient(const ChatClient&) = delete;
    ChatClient& operator=(const ChatClient&) = delete;

    void SetListener(ChatClientListener* listener) { listener_ = listener; }

    bool Connect(const ChatConnectSettings& settings, const std::string& userId,
                 std::string* error = nullptr);
    void Disconnect();
    void Service();

    // False when not connected (the line is not sent anywhere).
    // `pass` is the room service's chat pass for the room whose channel this is.
    bool Subscribe(const std::string& channel, int32_t historyLength = kDefaultHistory,
                   const std::string& pass = "");
    bool Unsubscribe(const std::string& channel);
    bool Publish(const std::string& channel, const std::string& message);

    ChatState State() const { return state_; }
    bool IsConnected() const { return state_ == ChatState::Connected; }
    const std::string& UserId() const { return userId_; }
    // Changes when the service confirms a request, not when Subscribe or Unsubscribe is called.
    const std::set<std::string>& Channels() const { return channels_; }
    // All zero until the first Welcome.
    const ChatLimits& Limits() const { return limits_; }

private:
    void SetState(ChatState state);
    void Handle(const uint8_t* data, size_t size);
    void Fault(const std::string& what);
    void Reset();
    template <typename Msg>
    bool Send(const Msg& m);

    ChatClientListener* listener_ = nullptr;
    ChatState state_ = ChatState::Uninitialized;
    ENetHost* host_ = nullptr;
    // Memory of host_, valid only as long as the host is.
    ENetPeer* peer_ = nullptr;
    ChatConnectSettings settings_;
    std::string userId_;
    ChatLimits limits_;
    std::set<std::string> channels_;
    // Holds the cause from a refusal or fault until the disconnect event arrives.
    DisconnectReason refusedReason_ = DisconnectReason::None;
    std::string refusedMessage_;
};

}  // namespace gx
