#include "platform/chat/ChatClient.h"

#include "platform/net/EnetUtil.h"

namespace gx {

const char* ToString(ChatState state) {
    switch (state) {
        case ChatState::Uninitialized:
            return "Uninitialized";
        case ChatState::Connecting:
            return "Connecting";
        case ChatState::Authenticating:
            return "Authenticating";
        case ChatState::Connected:
            return "ConnectedToFrontEnd";
        case ChatState::Disconnecting:
            return "Disconnecting";
        case ChatState::Disconnected:
            return "Disconnected";
    }
    return "Unknown";
}

ChatClient::~ChatClient() { Reset(); }

void ChatClient::Reset() {
    // The peer lives inside the host, so it is dropped before the host is destroyed. Resetting a
    // peer does not notify the other side.
    if (peer_ != nullptr) enet_peer_reset(peer_);
    peer_ = nullptr;
    if (host_ != nullptr) enet_host_destroy(host_);
    host_ = nullptr;
}

void ChatClient::SetState(ChatState state) {
    if (state == state_) return;
    // Stored before the call, so a listener that asks State() sees the new value.
    state_ = state;
    if (listener_) listener_->OnChatStateChange(state);
}

bool ChatClient::Connect(const ChatConnectSettings& settings, const std::string& userId, std::string* error) {
    // The host exists until the disconnect event is handled, so a new attempt is also refused
    // while an old one is closing.
    if (host_ != nullptr) {
        if (error) *error = "already connected or connecting";
        return false;
    }
    if (!EnsureEnetInitialized()) {
        if (error) *error = "ENet could not be initialised";
        return false;
    }
    ENetAddress address{};
    if (!ResolveAddress(settings.host, settings.port, address, error)) return false;
    host_ = enet_host_create(nullptr, 1, 1, 0, 0);
    if (host_ == nullptr) {
        if (error) *error = "cannot create a client host";
        return false;
    }
    peer_ = enet_host_connect(host_, &address, 1, 0);
    if (peer_ == nullptr) {
        // Without this the leftover host would make every later Connect fail the check at the top.
        Reset();
        if (error) *error = "cannot start a connection";
        return false;
    }
    settings_ = settings;
    userId_ = userId;
    channels_.clear();
    // A refusal left from an earlier connection would otherwise be reported as the cause of the
    // next disconnect.
    refusedReason_ = DisconnectReason::None;
    refusedMessage_.clear();
    SetState(ChatState::Connecting);
    return true;
}

void ChatClient::Disconnect() {
    if (peer_ == nullptr || state_ == ChatState::Disconnecting) return;
    // This drops packets still queued. The host and peer stay, as Service needs them to receive
    // the disconnect event.
    enet_peer_disconnect(peer_, static_cast<uint32_t>(DisconnectReason::ClientRequest));
    SetState(ChatState::Disconnecting);
}

template <typename Msg>
bool ChatClient::Send(const Msg& m) {
    // Tests the peer and not IsConnected, because Hello has to go out while still authenticating.
    if (peer_ == nullptr) return false;
    return SendBytes(peer_, EncodeMessage(m), true);
}

bool ChatClient::Subscribe(const std::string& channel, int32_t historyLength, const std::string& pass) {
    return IsConnected() && Send(chatmsg::Subscribe{channel, historyLength, pass});
}

bool ChatClient::Unsubscribe(const std::string& channel) {
    return IsConnected() && Send(chatmsg::Unsubscribe{channel});
}

bool ChatClient::Publish(const std::string& channel, const std::string& message) {
    return IsConnected() && Send(chatmsg::Publish{channel, message});
}

void ChatClient::Service() {
    if (host_ == nullptr) return;
    ENetEvent event;
    // A timeout of 0 takes only what has already arrived and does not hold up the frame.
    while (host_ != nullptr && enet_host_service(host_, &event, 0) > 0) {
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT: {
                SetState(ChatState::Authenticating);
                Send(chatmsg::Hello{kChatProtocolVersion, settings_.appId, settings_.appVersion, userId_});
                break;
            }
            case ENET_EVENT_TYPE_RECEIVE:
                Handle(event.packet->data, event.packet->dataLength);
                // ENet hands a received packet over to the caller, who has to destroy it once it
                // is read.
                enet_packet_destroy(event.packet);
                break;
            case ENET_EVENT_TYPE_DISCONNECT: {
                DisconnectReason reason = refusedReason_;
                // Copied, because a listener that reconnects from its callback makes Connect clear
                // the member while this text is still in use.
                std::string message = refusedMessage_;
                if (reason == DisconnectReason::None) {
                    // Reads the state before SetState changes it, to tell a disconnect this side
                    // asked for from one it did not.
                    reason = ReasonForDisconnect(event.data, state_ == ChatState::Disconnecting);
                    message = ToString(reason);
                }
                Reset();
                channels_.clear();
                SetState(ChatState::Disconnected);
                if (listener_) listener_->OnDisconnected(reason, message);
                // The polled host is gone, and a callback may already have made another.
                return;
            }
            case ENET_EVENT_TYPE_NONE:
                break;
        }
    }
    // Sends what the loop and its callbacks queued now, not at the next call.
    if (host_ != nullptr) enet_host_flush(host_);
}

void ChatClient::Fault(const std::string& what) {
    refusedReason_ = DisconnectReason::MalformedMessage;
    refusedMessage_ = "malformed message from the chat service (" + what + ")";
    Disconnect();
}

void ChatClient::Handle(const uint8_t* data, size_t size) {
    static const ValueLimits kLimits{};
    ByteReader r({data, size});
    uint8_t type = 0;
    if (!r.ReadU8(type)) return Fault("empty packet");
    auto decode = [&](auto& m) {
        if (DecodeBody(r, m, kLimits)) return true;
        Fault("type " + std::to_string(type));
        return false;
    };
    switch (static_cast<ChatMsg>(type)) {
        case ChatMsg::Welcome: {
            chatmsg::Welcome m;
            if (!decode(m)) return;
            // Limits and the service's version of the user id are in place before the callbacks
            // can read them.
            limits_ = m.limits;
            userId_ = m.userId;
            SetState(ChatState::Connected);
            if (listener_) listener_->OnConnected();
            return;
        }
        case ChatMsg::Refused: {
            chatmsg::Refused m;
            if (!decode(m)) return;
            // Only remembered here; the listener hears of it through OnDisconnected.
            refusedReason_ = m.reason;
            refusedMessage_ = m.message;
            return;
        }
        case ChatMsg::Subscribed: {
            chatmsg::Subscribed m;
            if (!decode(m)) return;
            channels_.insert(m.channel);
            if (listener_) listener_->OnSubscribed(m.channel);
            return;
        }
        case ChatMsg::Unsubscribed: {
            chatmsg::Unsubscribed m;
            if (!decode(m)) return;
            channels_.erase(m.channel);
            if (listener_) listener_->OnUnsubscribed(m.channel);
            return;
        }
        case ChatMsg::Messages: {
            chatmsg::Messages m;
            if (!decode(m)) return;
            // Listeners index both lists together, so unequal lengths must not reach them.
            if (m.senders.size() != m.messages.size()) return Fault("uneven batch");
            if (listener_) listener_->OnGetMessages(m.channel, m.senders, m.messages);
            return;
        }
        case ChatMsg::Error: {
            chatmsg::Error m;
            if (!decode(m)) return;
            if (listener_) listener_->OnChatError(m.code, m.channel, m.message);
            return;
        }
        default:
            Fault("unknown type " + std::to_string(type));
            return;
    }
}

}  // namespace gx
