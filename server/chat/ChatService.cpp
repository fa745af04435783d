#include "chat/ChatService.h"

#include <algorithm>

#include "directory/ChatBackplane.h"
#include "platform/net/EnetUtil.h"
#include "platform/net/NameCheck.h"

namespace gx {

namespace {

std::string Quote(const std::string& s) { return QuoteForLog(s); }

template <typename Msg>
void SendTo(ENetPeer* peer, const Msg& m) {
    SendBytes(peer, EncodeMessage(m), true);
}

}  // namespace

ChatService::ChatService(ChatServiceSettings settings, LogSink log)
    : settings_(std::move(settings)),
      log_(log ? std::move(log) : StderrLogSink()),
      startTicks_(SteadyNanos()) {
    // The guard refuses fragmented messages by the same limit HandleReceive applies to whole
    // packets. The size must be copied before the guard is built from these settings, or the two
    // limits could differ.
    settings_.guard.maxMessageSize = settings_.maxPacketSize;
    guard_ = ConnectionGuard(settings_.guard);
}

ChatService::~ChatService() {
    // The peers live inside the host, so they are told and reset before the host is destroyed. If
    // Start() never created a host, both steps do nothing.
    Shutdown();
    if (host_ != nullptr) enet_host_destroy(host_);
}

// Seconds since construction on a steady clock. The token buckets, connectedAt and the handshake
// check all share this time base, so their values can be compared directly.
double ChatService::Now() const { return static_cast<double>(SteadyNanos() - startTicks_) * 1e-9; }

void ChatService::Log(const std::string& line) { log_("chat: " + line); }

bool ChatService::Start(std::string* error) {
    if (!EnsureEnetInitialized()) {
        if (error) *error = "ENet could not be initialised";
        return false;
    }
    ENetAddress address{};
    if (!ResolveAddress(settings_.bindAddress, settings_.port, address, error)) return false;
    size_t peers = std::min<size_t>(std::max<size_t>(settings_.maxClients, 1), ENET_PROTOCOL_MAXIMUM_PEER_ID);
    host_ = enet_host_create(&address, peers, 1, 0, 0);
    if (host_ == nullptr) {
        if (error) *error = "cannot bind chat service to " + AddressToString(address);
        return false;
    }
    // Outgoing history batches may be larger; what clients send is held to maxPacketSize by the guard.
    host_->maximumPacketSize = std::max<size_t>(settings_.maxPacketSize, 1 << 16);
    guard_.Attach(host_);
    ENetAddress bound{};
    enet_socket_get_address(host_->socket, &bound);
    port_ = bound.port;
    Log("chat service listening on " + AddressToString(bound));
    return StartBackplane(error);
}

void ChatService::Service(uint32_t timeoutMs) {
    if (host_ == nullptr) return;
    ENetEvent event;
    int rc = guard_.Service(&event, timeoutMs);
    while (rc > 0) {
        if (event.type == ENET_EVENT_TYPE_CONNECT) {
            auto c = std::make_unique<Client>();
            c->id = nextClientId_++;
            c->peer = event.peer;
            c->address = AddressToString(event.peer->address);
            c->connectedAt = Now();
            c->traffic = TokenBucket(settings_.maxMessagesPerSecond, 2.0 * settings_.maxMessagesPerSecond,
                                     c->connectedAt);
            c->publishes =
                TokenBucket(settings_.publishesPerSecond, 2.0 * settings_.publishesPerSecond, c->connectedAt);
            event.peer->data = c.get();
            guard_.Configure(event.peer);
            clients_.emplace(c->id, std::move(c));
        } else if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
            HandleDisconnect(event.peer);
        } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
            if (auto* c = static_cast<Client*>(event.peer->data)) HandleReceive(*c, event.packet);
            enet_packet_destroy(event.packet);
        }
        rc = enet_host_check_events(host_, &event);
    }
    DropGuarded();
    ServiceBackplane();
    FlushBatches();
    CheckHandshakes();
    stats_.clients = clients_.size();
    stats_.channels = channels_.size();
    enet_host_flush(host_);
}

// Frees the record of a peer that has gone. A client that Drop() already closed was logged and
// taken out of its channels there, so for it only the last two steps do work.
void ChatService::HandleDisconnect(ENetPeer* peer) {
    auto* c = static_cast<Client*>(peer->data);
    if (c == nullptr) return;
    if (c->welcomed && !c->closing) Log("disconnect #" + std::to_string(c->id) + " " + Quote(c->userId));
    // LeaveChannel() erases from c->channels, so the loop has to walk a copy.
    auto channels = c->channels;
    for (const auto& name : channels) LeaveChannel(*c, name);
    peer->data = nullptr;
    clients_.erase(c->id);
}

// The first callback says goodbye with a reason if the peer has a Client and resets it otherwise.
// The second frees the record itself, because enet_peer_reset raises no disconnect event that
// would lead to HandleDisconnect().
void ChatService::DropGuarded() {
    guard_.DropFlagged(
        Now(),
        [this](ENetPeer* peer) {
            if (auto* c = static_cast<Client*>(peer->data))
                Drop(*c, DisconnectReason::MessageTooLarge,
                     "a message over " + std::to_string(settings_.maxPacketSize) + " bytes");
            else
                enet_peer_reset(peer);
        },
        [this](ENetPeer* peer) {
            HandleDisconnect(peer);
            enet_peer_reset(peer);
        });
}

void ChatService::Shutdown() {
    // stopped_ makes a second call harmless, such as the destructor's after an explicit shutdown.
    if (host_ == nullptr || stopped_) return;
    stopped_ = true;
    for (auto& [id, c] : clients_) {
        // A closing client already has its own reason and disconnect queued.
        if (c->closing) continue;
        SendTo(c->peer, chatmsg::Refused{DisconnectReason::ServerShutdown, "the server is shutting down"});
        enet_peer_disconnect_later(c->peer, static_cast<uint32_t>(DisconnectReason::ServerShutdown));
    }
    // The refusals get this one flush, with no wait for an answer; the resets that follow raise no
    // events, so the records are cleared by hand.
    enet_host_flush(host_);
    for (auto& [id, c] : clients_) enet_peer_reset(c->peer);
    clients_.clear();
    channels_.clear();
    dirty_.clear();
    Log("chat service stopped");
}

// Runs the checks that need no decoding first. The traffic token is taken before the type is read,
// so malformed messages count against the rate too, and running out closes the connection.
void ChatService::HandleReceive(Client& c, ENetPacket* packet) {
    if (c.closing) return;
    // The guard looks only at the stated total of fragmented messages; a packet that arrived in
    // one piece is measured here.
    if (packet->dataLength > settings_.maxPacketSize) {
        return Drop(c, DisconnectReason::MessageTooLarge, std::to_string(packet->dataLength) + " bytes");
    }
    if (!c.traffic.TryTake(Now())) return Drop(c, DisconnectReason::RateLimited, "");
    ByteReader r({packet->data, packet->dataLength});
    uint8_t type = 0;
    if (!r.ReadU8(type)) return Drop(c, DisconnectReason::MalformedMessage, "empty packet");
    if (!c.welcomed && type != static_cast<uint8_t>(ChatMsg::Hello)) {
        return Drop(c, DisconnectReason::MalformedMessage, "message before hello");
    }
    bool ok = false;
    switch (static_cast<ChatMsg>(type)) {
        case ChatMsg::Hello: {
            chatmsg::Hello m;
            // Hello is accepted once: a second one leaves ok false and ends as a malformed
            // message.
            ok = !c.welcomed && DecodeBody(r, m, limits_);
            if (ok) OnHello(c, m);
            break;
        }
        case ChatMsg::Subscribe: {
            chatmsg::Subscribe m;
            ok = DecodeBody(r, m, limits_);
            if (ok) OnSubscribe(c, m);
            break;
        }
        case ChatMsg::Unsubscribe: {
            chatmsg::Unsubscribe m;
            ok = DecodeBody(r, m, limits_);
            if (ok) OnUnsubscribe(c, m.channel);
            break;
        }
        case ChatMsg::Publish: {
            chatmsg::Publish m;
            ok = DecodeBody(r, m, limits_);
            if (ok) OnPublish(c, m);
            break;
        }
        default:
            break;
    }
    // A handler that refused the request itself leaves ok true, so this covers only unknown types,
    // failed decoding and a repeated hello.
    if (!ok && !c.closing)
        Drop(c, DisconnectReason::MalformedMessage, "bad message of type " + std::to_string(type));
}

// Checks protocol, application, version and then user id; the first mismatch decides the reason
// the client is given. Nothing in the record changes until all four pass.
void ChatService::OnHello(Client& c, const chatmsg::Hello& m) {
    if (m.protocolVersion != kChatProtocolVersion) {
        return Drop(c, DisconnectReason::WrongProtocol, "protocol " + std::to_string(m.protocolVersion));
    }
    if (m.appId != settings_.appId) {
        return Drop(c, DisconnectReason::WrongAppId, "application " + Quote(m.appId) + " is not served here");
    }
    if (m.appVersion != settings_.appVersion) {
        return Drop(c, DisconnectReason::WrongVersion,
                    "version " + Quote(m.appVersion) + ", server expects " + Quote(settings_.appVersion));
    }
    NameCheck user = NameCheck::Of(m.userId, settings_.maxUserIdLength, false, "user id");
    if (!user.ok) {
        return Drop(
            c, DisconnectReason::InvalidNickname,
            user.problem + "; it must be 1 to " + std::to_string(settings_.maxUserIdLength) + " characters");
    }
    // From here the other message types are accepted, the handshake timeout no longer applies and
    // a later Drop() counts as a violation.
    c.welcomed = true;
    c.userId = user.name;
    chatmsg::Welcome w;
    w.userId = c.userId;
    w.limits.maxMessageLength = static_cast<uint16_t>(settings_.maxMessageLength);
    w.limits.maxChannelName = static_cast<uint16_t>(settings_.maxChannelNameLength);
    w.limits.maxHistory = static_cast<uint16_t>(settings_.maxHistory);
    w.limits.publishesPerSecond = static_cast<uint16_t>(settings_.publishesPerSecond);
    SendTo(c.peer, w);
    Log("connect #" + std::to_string(c.id) + " " + Quote(c.userId) + " from " + c.address);
}

void ChatService::OnSubscribe(Client& c, const chatmsg::Subscribe& m) {
    if (!NameCheck::Of(m.channel, settings_.maxChannelNameLength, false, "channel").ok) {
        return SendError(c, ChatErrorCode::InvalidChannel, m.channel, "");
    }
    if (settings_.chatPasses && !settings_.chatPasses->Admits(m.pass, m.channel, c.userId) &&
        !AdmitsRemote(c, m)) {
        Log("refuse #" + std::to_string(c.id) + " " + Quote(c.userId) + " in " + Quote(m.channel) +
            ": no pass of the room under that name");
        return SendError(c, ChatErrorCode::NotAllowed, m.channel, "");
    }
    c.passes[m.channel] = m.pass;
    if (c.channels.count(m.channel) != 0) return SendTo(c.peer, chatmsg::Subscribed{m.channel});
    if (c.channels.size() >= settings_.maxChannelsPerClient) {
        return SendError(c, ChatErrorCode::TooManyChannels, m.channel, "");
    }
    auto [it, created] = channels_.try_emplace(m.channel);
    if (created) {
        it->second.pending.channel = m.channel;
        Log("channel " + Quote(m.channel) + " created");
        ChannelOpened(m.channel);
    }
    Channel& ch = it->second;
    ch.subscribers.insert(&c);
    c.channels.insert(m.channel);
    SendTo(c.peer, chatmsg::Subscribed{m.channel});
    Log("subscribe #" + std::to_string(c.id) + " " + Quote(c.userId) + " to " + Quote(m.channel));

    size_t wanted = m.historyLength < 0 ? settings_.defaultHistory : static_cast<size_t>(m.historyLength);
    if (SendSharedHistory(c, m.channel, std::min(wanted, settings_.maxHistory))) return;
    size_t n = std::min({wanted, settings_.maxHistory, ch.history.size()});
    if (n == 0) return;
    chatmsg::Messages batch;
    batch.channel = m.channel;
    for (auto h = ch.history.end() - static_cast<std::ptrdiff_t>(n); h != ch.history.end(); ++h) {
        batch.senders.push_back(h->first);
        batch.messages.push_back(h->second);
    }
    SendTo(c.peer, batch);
}

void ChatService::OnUnsubscribe(Client& c, const std::string& channel) {
    if (c.channels.count(channel) == 0) return SendError(c, ChatErrorCode::NotSubscribed, channel, "");
    LeaveChannel(c, channel);
    SendTo(c.peer, chatmsg::Unsubscribed{channel});
}

void ChatService::LeaveChannel(Client& c, const std::string& name) {
    c.channels.erase(name);
    c.passes.erase(name);
    c.remotePasses.erase(name);
    auto it = channels_.find(name);
    if (it == channels_.end()) return;
    it->second.subscribers.erase(&c);
    Log("unsubscribe #" + std::to_string(c.id) + " from " + Quote(name));
    if (it->second.subscribers.empty()) {
        channels_.erase(it);
        dirty_.erase(name);
        ChannelClosed(name);
        Log("channel " + Quote(name) + " dropped");
    }
}

void ChatService::OnPublish(Client& c, chatmsg::Publish& m) {
    auto it = channels_.find(m.channel);
    if (it == channels_.end() || c.channels.count(m.channel) == 0) {
        return SendError(c, ChatErrorCode::NotSubscribed, m.channel, "");
    }
    if (!Admitted(c, m.channel)) {
        LeaveChannel(c, m.channel);
        SendError(c, ChatErrorCode::NotAllowed, m.channel, "");
        return SendTo(c.peer, chatmsg::Unsubscribed{m.channel});
    }
    if (m.message.size() > settings_.maxMessageLength) {
        stats_.refused++;
        return SendError(c, ChatErrorCode::MessageTooLong, m.channel,
                         "at most " + std::to_string(settings_.maxMessageLength) + " characters");
    }
    if (!c.publishes.TryTake(Now())) {
        stats_.refused++;
        return SendError(c, ChatErrorCode::RateLimited, m.channel,
                         "at most " + std::to_string(settings_.publishesPerSecond) + " lines a second");
    }
    Channel& ch = it->second;
    // The sender is who this connection said it was at hello, whatever the line contains.
    ch.pending.senders.push_back(c.userId);
    ch.pending.messages.push_back(std::move(m.message));
    dirty_.insert(m.channel);
    stats_.published++;
}

bool ChatService::Admitted(const Client& c, const std::string& channel) const {
    if (!settings_.chatPasses) return true;
    // A pass of another process stays good until its revocation arrives over the backplane.
    if (c.remotePasses.count(channel) != 0) return true;
    auto pass = c.passes.find(channel);
    return pass != c.passes.end() && settings_.chatPasses->Admits(pass->second, channel, c.userId);
}

// A player who left the room, was kicked or renamed hears no more of its chat.
void ChatService::EvictRevoked() {
    if (!settings_.chatPasses) return;
    std::vector<std::pair<Client*, std::string>> revoked;
    for (const auto& name : dirty_) {
        auto it = channels_.find(name);
        if (it == channels_.end()) continue;
        for (Client* c : it->second.subscribers)
            if (!Admitted(*c, name)) revoked.emplace_back(c, name);
    }
    for (auto& [c, name] : revoked) Evict(*c, name);
}

void ChatService::FlushBatches() {
    EvictRevoked();
    for (const auto& name : dirty_) {
        auto it = channels_.find(name);
        if (it == channels_.end()) continue;
        Channel& ch = it->second;
        ENetPacket* packet = MakePacket(EncodeMessage(ch.pending), true);
        for (Client* c : ch.subscribers) enet_peer_send(c->peer, 0, packet);
        ReleaseIfUnsent(packet);
        ShareBatch(name, ch.pending);
        // Into the history only once sent: a subscriber who joined during this pass gets these
        // lines from the batch, not a second time from the history.
        for (size_t i = 0; i < ch.pending.messages.size(); ++i) {
            ch.history.emplace_back(std::move(ch.pending.senders[i]), std::move(ch.pending.messages[i]));
            if (ch.history.size() > settings_.maxHistory) ch.history.pop_front();
        }
        ch.pending.senders.clear();
        ch.pending.messages.clear();
    }
    dirty_.clear();
}

void ChatService::SendError(Client& c, ChatErrorCode code, const std::string& channel,
                            const std::string& detail) {
    std::string text = ToString(code);
    if (!detail.empty()) text += ": " + detail;
    SendTo(c.peer, chatmsg::Error{code, channel, text});
}

// Queues the reason, then a disconnect that ENet holds back until queued packets are out. The
// record stays in clients_ until the peer is gone, so callers may still use c and may call this
// while iterating the map.
void ChatService::Drop(Client& c, DisconnectReason reason, const std::string& detail) {
    if (c.closing) return;
    Log(std::string(c.welcomed ? "drop #" : "refuse #") + std::to_string(c.id) + " " + c.address + ": " +
        ToString(reason) + (detail.empty() ? "" : " (" + detail + ")"));
    if (c.welcomed) stats_.violations++;
    std::string message = ToString(reason);
    if (!detail.empty()) message += ": " + detail;
    SendTo(c.peer, chatmsg::Refused{reason, message});
    auto channels = c.channels;
    for (const auto& name : channels) LeaveChannel(c, name);
    c.closing = true;
    enet_peer_disconnect_later(c.peer, static_cast<uint32_t>(reason));
}

void ChatService::CheckHandshakes() {
    double now = Now();
    // Scans at most four times a second, so a client with a 5 second limit is dropped at about 5
    // to 5.25 seconds if Service() is called often.
    if (now - lastHandshakeCheck_ < 0.25) return;
    lastHandshakeCheck_ = now;
    for (auto& [id, c] : clients_) {
        if (!c->welcomed && !c->closing && now - c->connectedAt > settings_.handshakeTimeoutSeconds) {
            Drop(*c, DisconnectReason::HandshakeTimeout, "");
        }
    }
}

}  // namespace gx
