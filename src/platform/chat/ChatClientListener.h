#pragma once

#include <string>
#include <vector>

#include "platform/chat/ChatProtocol.h"

namespace gx {

enum class ChatState : uint8_t {
    Uninitialized,
    Connecting,
    Authenticating,
    Connected,
    Disconnecting,
    Disconnected
};

const char* ToString(ChatState state);

// Callbacks of ChatClient, run inside ChatClient::Service(). Empty defaults.
class ChatClientListener {
public:
    virtual ~ChatClientListener() = default;
    virtual void OnChatStateChange(ChatState /*state*/) {}
    virtual void OnConnected() {}
    virtual void OnDisconnected(DisconnectReason /*reason*/, const std::string& /*message*/) {}
    virtual void OnSubscribed(const std::string& /*channel*/) {}
    virtual void OnUnsubscribed(const std::string& /*channel*/) {}
    // One batch: senders[i] wrote messages[i], oldest first.
    virtual void OnGetMessages(const std::string& /*channel*/, const std::vector<std::string>& /*senders*/,
                               const std::vector<std::string>& /*messages*/) {}
    virtual void OnChatError(ChatErrorCode /*code*/, const std::string& /*channel*/,
                             const std::string& /*message*/) {}
};

}  // namespace gx
