#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/net/RoomProtocol.h"

namespace gx {

// The chat service's wire contract; same framing as the room service (type byte, then fields),
// all on reliable channel 0. Disconnect reasons are shared with the room service.

inline constexpr uint16_t kChatProtocolVersion = 1;
inline constexpr int32_t kDefaultHistory = -1;  // subscribe with the service's default history

// The client's messages run from 1 to 4 and the service's from 64 to 69. Inserting one in the
// middle of a group renumbers those after it and breaks peers built earlier.
enum class ChatMsg : uint8_t {
    Hello = 1,
    Subscribe,
    Unsubscribe,
    Publish,
    Welcome = 64,
    Refused,
    Subscribed,
    Unsubscribed,
    Messages,
    Error,
};

enum class ChatErrorCode : uint8_t {
    Ok,
    InvalidChannel,
    TooManyChannels,
    NotSubscribed,
    MessageTooLong,
    RateLimited,
    NotAllowed,  // no live pass of the room's chat for this name
    // One past the last real code, 6 at present; it is not itself an error.
    Count
};

const char* ToString(ChatErrorCode code);

// Nested in Welcome, whose Visit hands the whole struct to the visitor.
struct ChatLimits {
    uint16_t maxMessageLength = 0;
    uint16_t maxChannelName = 0;
    uint16_t maxHistory = 0;
    uint16_t publishesPerSecond = 0;
    template <class V>
    void Visit(V& v) {
        v(maxMessageLength);
        v(maxChannelName);
        v(maxHistory);
        v(publishesPerSecond);
    }
};

namespace chatmsg {

struct Hello {
    static constexpr ChatMsg kType = ChatMsg::Hello;
    uint16_t protocolVersion = kChatProtocolVersion;
    std::string appId;
    std::string appVersion;
    std::string userId;
    template <class V>
    void Visit(V& v) {
        v(protocolVersion);
        v(appId, wire::kMaxName);
        v(appVersion, wire::kMaxName);
        v(userId, wire::kMaxName);
    }
};

struct Subscribe {
    static constexpr ChatMsg kType = ChatMsg::Subscribe;
    std::string channel;
    int32_t historyLength = kDefaultHistory;
    std::string pass;  // the room service's chat pass for the room
    template <class V>
    void Visit(V& v) {
        v(channel, wire::kMaxName);
        v(historyLength);
        v(pass, wire::kMaxName);
    }
};

struct Unsubscribe {
    static constexpr ChatMsg kType = ChatMsg::Unsubscribe;
    std::string channel;
    template <class V>
    void Visit(V& v) {
        v(channel, wire::kMaxName);
    }
};

// There is deliberately no sender field: the service stamps the connection's user id.
struct Publish {
    static constexpr ChatMsg kType = ChatMsg::Publish;
    std::string channel;
    std::string message;
    template <class V>
    void Visit(V& v) {
        v(channel, wire::kMaxName);
        v(message, wire::kMaxText);
    }
};

// Completes the handshake: ChatClient counts as connected only once this has been decoded.
struct Welcome {
    static constexpr ChatMsg kType = ChatMsg::Welcome;
    std::string userId;  // as the service knows this connection
    ChatLimits limits;
    template <class V>
    void Visit(V& v) {
        v(userId, wire::kMaxName);
        v(limits);
    }
};

// ChatClient keeps the reason and text and takes no other step until the connection closes.
struct Refused {
    static constexpr ChatMsg kType = ChatMsg::Refused;
    DisconnectReason reason = DisconnectReason::None;
    std::string message;
    template <class V>
    void Visit(V& v) {
        v(reason);
        v(message, wire::kMaxText);
    }
};

struct Subscribed {
    static constexpr ChatMsg kType = ChatMsg::Subscribed;
    std::string channel;
    template <class V>
    void Visit(V& v) {
        v(channel, wire::kMaxName);
    }
};

struct Unsubscribed {
    static constexpr ChatMsg kType = ChatMsg::Unsubscribed;
    std::string channel;
    template <class V>
    void Visit(V& v) {
        v(channel, wire::kMaxName);
    }
};

// One batch of a channel's messages; senders[i] wrote messages[i].
struct Messages {
    static constexpr ChatMsg kType = ChatMsg::Messages;
    std::string channel;
    std::vector<std::string> senders;
    std::vector<std::string> messages;
    template <class V>
    void Visit(V& v) {
        // The two lists are visited separately, so their lengths can differ in a packet;
        // ChatClient treats that as malformed.
        v(channel, wire::kMaxName);
        v(senders, 4096u, wire::kMaxName);
        v(messages, 4096u, wire::kMaxText);
    }
};

// Concerns a single request: ChatClient passes it to the listener and stays connected.
struct Error {
    static constexpr ChatMsg kType = ChatMsg::Error;
    ChatErrorCode code = ChatErrorCode::Ok;
    std::string channel;
    std::string message;
    template <class V>
    void Visit(V& v) {
        v(code);
        v(channel, wire::kMaxName);
        v(message, wire::kMaxText);
    }
};

}  // namespace chatmsg
}  // namespace gx
