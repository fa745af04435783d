#include "room/RoomService.h"

#include <poll.h>

#include <algorithm>
#include <ctime>

#include "common/RandomSecret.h"
#include "directory/Directory.h"
#include "platform/net/EnetUtil.h"
#include "platform/net/NameCheck.h"

namespace gx {

namespace {

// A batch stays within one datagram at ENet's default MTU, with room for its headers and acks.
constexpr size_t kMaxBatchBytes = 1200;
// Under load the ticks stretch to keep the service busy at most this share of the time.
constexpr double kBusyShare = 0.85;
// 256 datagrams each: far more than a tick takes in, but a bound on one tick's work.
constexpr int kMaxReceiveRounds = 64;

std::string Quote(const std::string& s) { return QuoteForLog(s); }

double ThreadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// True when all expected keys are present with equal values. Extra keys in `have` are ignored, so
// an empty expectation matches any room.
bool Matches(const Properties& have, const Properties& expected) {
    for (const auto& [key, value] : expected) {
        auto it = have.find(key);
        if (it == have.end() || it->second != value) return false;
    }
    return true;
}

// Takes as long for a near miss as for a wild guess, so timing tells nothing about the token.
bool SameSecret(const std::string& a, const std::string& b) {
    if (a.size() != b.size() || a.empty()) return false;
    unsigned char diff = 0;
    for (size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

}  // namespace

RoomService::RoomService(RoomServiceSettings settings, LogSink log)
    : settings_(std::move(settings)), log_(log ? std::move(log) : StderrLogSink()) {
    // The guard's own size limit is overwritten, so it and HandleReceive refuse at the same size.
    // The guard is replaced here, before Start attaches it to a host; replacing it later would
    // lose its host pointer.
    settings_.guard.maxMessageSize = settings_.maxMessageSize;
    guard_ = ConnectionGuard(settings_.guard);
    limits_.maxString = settings_.maxStringValueLength;
    limits_.maxKey = settings_.maxPropertyKeyLength;
    limits_.maxProperties = settings_.maxProperties;
    limits_.maxValues = settings_.maxRpcArguments;
    limits_.maxArray = 256;
    // Now counts seconds from this moment, so server times sent to clients start near zero and do
    // not follow changes of the wall clock.
    startTicks_ = SteadyNanos();
}

// Shutdown still sends through the host, so it has to run before the host is destroyed. If it ran
// already, the call does nothing.
RoomService::~RoomService() {
    Shutdown();
    if (host_ != nullptr) enet_host_destroy(host_);
}

double RoomService::Now() const { return static_cast<double>(SteadyNanos() - startTicks_) * 1e-9; }

bool RoomService::Start(std::string* error) {
    if (!EnsureEnetInitialized()) {
        if (error) *error = "ENet could not be initialised";
        return false;
    }
    ENetAddress address{};
    if (!ResolveAddress(settings_.bindAddress, settings_.port, address, error)) return false;
    size_t peers = std::min<size_t>(std::max<size_t>(settings_.maxClients, 1), ENET_PROTOCOL_MAXIMUM_PEER_ID);
    host_ = enet_host_create(&address, peers, kRoomChannelCount, 0, 0);
    if (host_ == nullptr) {
        if (error) *error = "cannot bind room service to " + AddressToString(address);
        return false;
    }
    enet_socket_set_option(host_->socket, ENET_SOCKOPT_RCVBUF, settings_.socketBufferBytes);
    enet_socket_set_option(host_->socket, ENET_SOCKOPT_SNDBUF, settings_.socketBufferBytes);
    // ENet applies this to what we send too (room lists, joins); what clients send is held to
    // maxMessageSize by the guard, at the first fragment, before ENet reserves any memory for it.
    host_->maximumPacketSize = std::max<size_t>(settings_.maxMessageSize, 1 << 20);
    guard_.Attach(host_);
    ENetAddress bound{};
    enet_socket_get_address(host_->socket, &bound);
    port_ = bound.port;
    Log("room service listening on " + AddressToString(bound) + " app " + Quote(settings_.appId) +
        " version " + Quote(settings_.appVersion));
    return StartDirectory(error);
}

// The service runs in ticks: take in everything that came, handle it, flush. After a tick that sent
// something it sleeps, even through traffic, until the next may send: what arrives would only wait
// in the outboxes, and every look at the socket costs ENet a pass over all its peers. Otherwise it
// wakes on the first datagram, so a message after a quiet spell goes out at once.
void RoomService::Service(uint32_t timeoutMs) {
    if (host_ == nullptr || !WaitForTick(timeoutMs)) return;
    const double start = Now();
    const double cpuStart = ThreadCpuSeconds();
    Receive();
    DropGuarded();
    ServiceDirectory();
    FlushLobbyUpdates();
    CheckHandshakes();
    ExpireAwayPlayers();
    if (Flush()) ScheduleNextTick(start, ThreadCpuSeconds() - cpuStart);
}

// True when a tick is due: after the wait for the next one, or for traffic or the caller's timeout.
bool RoomService::WaitForTick(uint32_t timeoutMs) {
    const double now = Now();
    const bool early = nextTickAt_ > now;
    const double wait = early ? std::min(timeoutMs * 1e-3, nextTickAt_ - now) : timeoutMs * 1e-3;
    if (wait > 0) {
        pollfd fd{static_cast<int>(host_->socket), POLLIN, 0};
        const auto nanos = static_cast<int64_t>(wait * 1e9);
        timespec ts{static_cast<time_t>(nanos / 1'000'000'000), static_cast<long>(nanos % 1'000'000'000)};
        ppoll(&fd, early ? 0 : 1, &ts, nullptr);
    }
    return Now() >= nextTickAt_;
}

// Under load a tick's work (in CPU time: a busy machine's preemptions are not ours) grows, and the next tick
// waits longer so that the service stays busy at most kBusyShare of the time: each player's datagram then
// carries more.
void RoomService::ScheduleNextTick(double start, double work) {
    tickWork_ = tickWork_ == 0 ? work : 0.8 * tickWork_ + 0.2 * work;
    const double interval = std::clamp(tickWork_ / kBusyShare, settings_.flushMs * 1e-3,
                                       std::max(settings_.flushMs, settings_.maxFlushMs) * 1e-3);
    stats_.flushIntervalMs = interval * 1e3;
    nextTickAt_ = start + interval;
}

// ENet takes at most 256 datagrams a call; a tick takes all that are waiting. Each call costs two
// passes over every peer, so it is made again only when more is waiting.
void RoomService::Receive() {
    ENetEvent event;
    for (int round = 0; round < kMaxReceiveRounds; ++round) {
        DispatchEvents(event, guard_.Service(&event, 0));
        if (!SocketReadable()) return;
    }
}

bool RoomService::SocketReadable() const {
    pollfd fd{static_cast<int>(host_->socket), POLLIN, 0};
    return poll(&fd, 1, 0) > 0;
}

void RoomService::DispatchEvents(ENetEvent& event, int rc) {
    while (rc > 0) {
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT:
                HandleConnect(event.peer);
                break;
            case ENET_EVENT_TYPE_DISCONNECT:
                // A goodbye carries its reason; ENet's own timeout carries none.
                if (auto* c = static_cast<Client*>(event.peer->data); c != nullptr && event.data == 0)
                    c->timedOut = true;
                HandleDisconnect(event.peer);
                break;
            case ENET_EVENT_TYPE_RECEIVE:
                HandleReceive(event.peer, event.packet, event.channelID);
                enet_packet_destroy(event.packet);
                break;
            case ENET_EVENT_TYPE_NONE:
                break;
        }
        rc = enet_host_check_events(host_, &event);
    }
}

bool RoomService::Flush() {
    const bool any = !dirty_.empty();
    for (uint32_t id : dirty_) {
        auto it = clients_.find(id);  // ids are never reused, so a gone client is simply missing
        if (it != clients_.end()) ReleaseAll(*it->second);
    }
    dirty_.clear();
    // With nothing to send, ENet's next service sends its own acknowledgements: the pass over every
    // peer is saved.
    if (any) {
        enet_host_flush(host_);
        stats_.flushes++;
    }
    return any;
}

void RoomService::Shutdown() {
    if (host_ == nullptr || stopped_) return;
    stopped_ = true;
    LeaveDirectory();
    msg::Refused refused{DisconnectReason::ServerShutdown, "the server is shutting down"};
    auto bytes = EncodeMessage(refused);
    for (auto& [id, c] : clients_) {
        if (c->closing) continue;
        Send(*c, bytes);
        ReleaseAll(*c);
        enet_peer_disconnect_later(c->peer, static_cast<uint32_t>(DisconnectReason::ServerShutdown));
        c->closing = true;
    }
    enet_host_flush(host_);
    // Give the goodbyes a moment to leave; peers that do not answer are simply dropped.
    double until = Now() + 0.2;
    ENetEvent event;
    while (!clients_.empty() && Now() < until) {
        if (enet_host_service(host_, &event, 10) > 0) {
            if (event.type == ENET_EVENT_TYPE_DISCONNECT) HandleDisconnect(event.peer);
            if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
        }
    }
    for (auto& [id, c] : clients_) enet_peer_reset(c->peer);
    clients_.clear();
    rooms_.clear();
    lobby_.clear();
    stats_.clients = 0;
    stats_.rooms = 0;
    Log("room service stopped");
}

// Creates the record for a new connection. It is not welcomed yet: until OnHello accepts it, other
// messages are refused and CheckHandshakes limits how long it may stay.
void RoomService::HandleConnect(ENetPeer* peer) {
    auto c = std::make_unique<Client>();
    c->id = nextClientId_++;
    c->peer = peer;
    c->address = AddressToString(peer->address);
    c->connectedAt = Now();
    // The bucket starts full with two seconds' worth of messages. At a rate of 50 a client may
    // send 100 at once, then 50 a second.
    c->bucket =
        TokenBucket(settings_.maxMessagesPerSecond, 2.0 * settings_.maxMessagesPerSecond, c->connectedAt);
    // The peer keeps a plain pointer. It stays valid when the unique_ptr moves into clients_,
    // since the Client itself does not move.
    peer->data = c.get();
    KeepThrottleOpen(peer);
    guard_.Configure(peer);
    clients_.emplace(c->id, std::move(c));
    stats_.clients = clients_.size();
}

void RoomService::HandleDisconnect(ENetPeer* peer) {
    auto* c = static_cast<Client*>(peer->data);
    if (c == nullptr) return;
    if (c->welcomed && !c->closing) Log("disconnect #" + std::to_string(c->id) + " " + Quote(c->nickname));
    if (!c->timedOut || c->closing || !HoldPlace(*c)) LeaveRoom(*c, LeaveReason::Requested, false);
    lobby_.erase(c);
    peer->data = nullptr;
    clients_.erase(c->id);
    stats_.clients = clients_.size();
}

// Checks a packet before it is decoded: size, message rate, a type byte, and hello first. Failing
// one of these drops the client.
void RoomService::HandleReceive(ENetPeer* peer, ENetPacket* packet, uint8_t /*channel*/) {
    auto* c = static_cast<Client*>(peer->data);
    // Packets can still arrive between Drop and the actual disconnect; they are ignored so a
    // dropped client cannot act again.
    if (c == nullptr || c->closing) return;
    stats_.messagesIn++;
    if (packet->dataLength > settings_.maxMessageSize) {
        Drop(*c, DisconnectReason::MessageTooLarge, std::to_string(packet->dataLength) + " bytes");
        return;
    }
    // A message costs one token whatever its size or type, pings and streams included.
    if (!c->bucket.TryTake(Now())) {
        Drop(*c, DisconnectReason::RateLimited,
             "over " + std::to_string(settings_.maxMessagesPerSecond) + "/s");
        return;
    }
    std::span<const uint8_t> bytes(packet->data, packet->dataLength);
    ByteReader r(bytes);
    uint8_t type = 0;
    // Moves the reader past the type byte, so decoders see only the body. `bytes` still holds the
    // whole packet, which OnStream needs.
    if (!r.ReadU8(type)) {
        Drop(*c, DisconnectReason::MalformedMessage, "empty packet");
        return;
    }
    if (!c->welcomed && type != static_cast<uint8_t>(RoomMsg::Hello)) {
        Drop(*c, DisconnectReason::MalformedMessage, "message before hello");
        return;
    }
    // Passed along so that a stream is relayed with the delivery its sender chose.
    bool reliable = (packet->flags & ENET_PACKET_FLAG_RELIABLE) != 0;
    if (!Dispatch(*c, static_cast<RoomMsg>(type), r, bytes, reliable) && !c->closing) {
        Drop(*c, DisconnectReason::MalformedMessage, "bad message of type " + std::to_string(type));
    }
}

// Returns false when the message is malformed or breaks a limit; the caller drops the sender.
bool RoomService::Dispatch(Client& c, RoomMsg type, ByteReader& r, std::span<const uint8_t> packet,
                           bool reliable) {
    auto decode = [&](auto& m) { return DecodeBody(r, m, limits_); };
    switch (type) {
        case RoomMsg::Stream:
            OnStream(c, packet, reliable);
            return true;
        case RoomMsg::Hello: {
            msg::Hello m;
            if (c.welcomed || !decode(m)) return false;
            OnHello(c, m);
            return true;
        }
        case RoomMsg::JoinLobby: {
            msg::JoinLobby m;
            if (!decode(m)) return false;
            OnJoinLobby(c);
            return true;
        }
        case RoomMsg::LeaveLobby: {
            msg::LeaveLobby m;
            if (!decode(m)) return false;
            OnLeaveLobby(c);
            return true;
        }
        case RoomMsg::CreateRoom: {
            msg::CreateRoom m;
            if (!decode(m)) return false;
            OnCreateRoom(c, m);
            return true;
        }
        case RoomMsg::JoinRoom: {
            msg::JoinRoom m;
            if (!decode(m)) return false;
            OnJoinRoom(c, m);
            return true;
        }
        case RoomMsg::JoinRandomRoom: {
            msg::JoinRandomRoom m;
            if (!decode(m)) return false;
            OnJoinRandomRoom(c, m);
            return true;
        }
        case RoomMsg::LeaveRoom: {
            msg::LeaveRoom m;
            if (!decode(m)) return false;
            if (c.room == nullptr) {
                Fail(c, type, ErrorCode::InvalidOperation, "not in a room");
            } else {
                LeaveRoom(c, LeaveReason::Requested, true);
            }
            return true;
        }
        case RoomMsg::SetNickname: {
            msg::SetNickname m;
            if (!decode(m)) return false;
            OnSetNickname(c, m);
            return true;
        }
        case RoomMsg::SetPlayerProps: {
            msg::SetPlayerProps m;
            return decode(m) && OnSetPlayerProps(c, m);
        }
        case RoomMsg::SetRoomProps: {
            msg::SetRoomProps m;
            return decode(m) && OnSetRoomProps(c, m);
        }
        case RoomMsg::SetMaster: {
            msg::SetMaster m;
            if (!decode(m)) return false;
            OnSetMaster(c, m);
            return true;
        }
        case RoomMsg::KickPlayer: {
            msg::KickPlayer m;
            if (!decode(m)) return false;
            OnKick(c, m);
            return true;
        }
        case RoomMsg::Rpc: {
            msg::Rpc m;
            return decode(m) && OnRpc(c, m);
        }
        case RoomMsg::Instantiate: {
            msg::Instantiate m;
            return decode(m) && OnInstantiate(c, m);
        }
        case RoomMsg::Destroy: {
            msg::Destroy m;
            if (!decode(m)) return false;
            OnDestroy(c, m);
            return true;
        }
        case RoomMsg::LoadLevel: {
            msg::LoadLevel m;
            if (!decode(m)) return false;
            OnLoadLevel(c, m);
            return true;
        }
        case RoomMsg::RejoinRoom: {
            msg::RejoinRoom m;
            if (!decode(m)) return false;
            OnRejoinRoom(c, m);
            return true;
        }
        case RoomMsg::Ping: {
            msg::Ping m;
            if (!decode(m)) return false;
            Send(c, EncodeMessage(msg::Pong{m.clientTime, Now()}), false);
            return true;
        }
        default:
            return false;
    }
}

// Accepts or refuses a client. The checks run from protocol to application to version and only the
// first mismatch is reported. Welcome goes out before any complaint about the nickname.
void RoomService::OnHello(Client& c, const msg::Hello& m) {
    DisconnectReason reason = DisconnectReason::None;
    std::string detail;
    if (m.protocolVersion != kRoomProtocolVersion) {
        reason = DisconnectReason::WrongProtocol;
        detail = "protocol " + std::to_string(m.protocolVersion) + ", server speaks " +
                 std::to_string(kRoomProtocolVersion);
    } else if (m.appId != settings_.appId) {
        reason = DisconnectReason::WrongAppId;
        detail = "application " + Quote(m.appId) + " is not served here";
    } else if (m.appVersion != settings_.appVersion) {
        reason = DisconnectReason::WrongVersion;
        detail = "version " + Quote(m.appVersion) + ", server expects " + Quote(settings_.appVersion);
    }
    if (reason != DisconnectReason::None) {
        Drop(c, reason, detail);
        return;
    }
    // A bad nickname costs the player the name, not the connection: it plays under a stand-in.
    NameCheck nickname = NameCheck::Of(m.nickname, settings_.maxNicknameLength, false, "nickname");
    // From here on other message types are accepted, the handshake timeout no longer applies, and
    // a later Drop counts as a violation.
    c.welcomed = true;
    // Client ids are not reused, so the fallback names differ: client 7 becomes "Player_7".
    c.nickname = nickname.ok ? nickname.name : "Player_" + std::to_string(c.id);
    msg::Welcome w;
    w.serverTime = Now();
    w.limits.maxNickname = static_cast<uint16_t>(settings_.maxNicknameLength);
    w.limits.maxRoomName = static_cast<uint16_t>(settings_.maxRoomNameLength);
    w.limits.maxPlayersPerRoom = settings_.maxPlayersPerRoom;
    w.limits.maxMessageSize = static_cast<uint32_t>(settings_.maxMessageSize);
    w.limits.maxMessagesPerSecond = settings_.maxMessagesPerSecond;
    Send(c, EncodeMessage(w));
    if (!nickname.ok)
        Fail(c, RoomMsg::Hello, ErrorCode::InvalidName, nickname.problem + "; playing as " + c.nickname);
    Log("connect #" + std::to_string(c.id) + " " + Quote(c.nickname) + " from " + c.address);
}

void RoomService::OnJoinLobby(Client& c) {
    if (c.room != nullptr) {
        Fail(c, RoomMsg::JoinLobby, ErrorCode::InvalidOperation, "already in a room");
        return;
    }
    c.inLobby = true;
    lobby_.insert(&c);
    Send(c, EncodeMessage(msg::JoinedLobby{}));
    msg::RoomListUpdate list;
    list.fullList = true;
    for (const auto& [name, room] : rooms_) {
        if (room->options.isVisible) list.rooms.push_back(ListingOf(*room));
    }
    AppendRemoteRooms(list);
    Send(c, EncodeMessage(list));
}

void RoomService::OnLeaveLobby(Client& c) {
    if (!c.inLobby) {
        Fail(c, RoomMsg::LeaveLobby, ErrorCode::InvalidOperation, "not in the lobby");
        return;
    }
    c.inLobby = false;
    lobby_.erase(&c);
    Send(c, EncodeMessage(msg::LeftLobby{}));
}

void RoomService::OnCreateRoom(Client& c, msg::CreateRoom& m) {
    const RoomMsg op = RoomMsg::CreateRoom;
    if (c.room != nullptr) return Fail(c, op, ErrorCode::InvalidOperation, "already in a room");
    NameCheck name = NameCheck::Of(m.name, settings_.maxRoomNameLength, true, "room name");
    if (!name.ok) return Fail(c, op, ErrorCode::InvalidName, name.problem);
    m.name = std::move(name.name);
    if (!m.placed && PlaceElsewhere(c, m)) return;
    if (m.name.empty() && directory_) m.name = ClusterRoomName();
    if (m.name.empty()) {
        do {
            m.name = "room-" + std::to_string(nextRoomSequence_++);
        } while (rooms_.count(m.name) != 0);
    }
    if (rooms_.count(m.name) != 0)
        return Fail(c, op, ErrorCode::RoomNameTaken, "a room named " + Quote(m.name) + " exists");
    if (rooms_.size() >= settings_.maxRooms)
        return Fail(c, op, ErrorCode::TooManyRooms, "the server holds its maximum of rooms");
    if (!ClaimRoomName(c, m.name)) return;

    auto room = std::make_unique<Room>();
    room->name = m.name;
    room->sequence = nextRoomSequence_++;
    room->options = std::move(m.options);
    // Null values have no meaning at creation; drop them so the room holds only real values.
    std::erase_if(room->options.customProperties, [](const auto& kv) { return IsNull(kv.second); });
    uint8_t cap = settings_.maxPlayersPerRoom;
    if (room->options.maxPlayers == 0 || room->options.maxPlayers > cap) room->options.maxPlayers = cap;
    Room& ref = *room;
    rooms_.emplace(ref.name, std::move(room));
    stats_.rooms = rooms_.size();
    Log("create room " + Quote(ref.name) + " by #" + std::to_string(c.id) + " max " +
        std::to_string(ref.options.maxPlayers));
    EnterRoom(c, ref, std::move(m.playerProperties), true);
}

void RoomService::OnJoinRoom(Client& c, msg::JoinRoom& m) {
    const RoomMsg op = RoomMsg::JoinRoom;
    if (c.room != nullptr) return Fail(c, op, ErrorCode::InvalidOperation, "already in a room");
    auto it = rooms_.find(m.name);
    if (it == rooms_.end() && RedirectJoin(c, m.name)) return;
    if (it == rooms_.end()) return Fail(c, op, ErrorCode::RoomMissing, "no room named " + Quote(m.name));
    Room& room = *it->second;
    if (!room.options.isOpen)
        return Fail(c, op, ErrorCode::RoomClosed, "room " + Quote(m.name) + " is closed");
    if (room.players.size() + room.away.size() >= room.options.maxPlayers) {
        return Fail(c, op, ErrorCode::RoomFull, "room " + Quote(m.name) + " is full");
    }
    EnterRoom(c, room, std::move(m.playerProperties), false);
}

void RoomService::OnJoinRandomRoom(Client& c, msg::JoinRandomRoom& m) {
    const RoomMsg op = RoomMsg::JoinRandomRoom;
    if (c.room != nullptr) return Fail(c, op, ErrorCode::InvalidOperation, "already in a room");
    if (directory_) return JoinFullestInCluster(c, m);
    Room* best = nullptr;
    for (auto& [name, room] : rooms_) {
        const RoomOptions& o = room->options;
        if (!o.isOpen || !o.isVisible || room->players.size() + room->away.size() >= o.maxPlayers) continue;
        if (m.expectedMaxPlayers != 0 && o.maxPlayers != m.expectedMaxPlayers) continue;
        if (!Matches(ListingOf(*room).customProperties, m.expectedProperties)) continue;
        if (best == nullptr || room->sequence < best->sequence) best = room.get();
    }
    if (best == nullptr) return Fail(c, op, ErrorCode::NoMatchingRoom, "no open room matches");
    EnterRoom(c, *best, std::move(m.playerProperties), false);
}

void RoomService::EnterRoom(Client& c, Room& room, Properties playerProps, bool created) {
    if (c.inLobby) {
        c.inLobby = false;
        lobby_.erase(&c);
    }
    std::erase_if(playerProps, [](const auto& kv) { return IsNull(kv.second); });
    c.room = &room;
    c.actor = room.nextActor++;
    c.properties = std::move(playerProps);
    PlayerInfo info{c.actor, c.nickname, c.properties};
    SendToRoom(room, EncodeMessage(msg::PlayerJoined{info}), 0);
    room.players.emplace(c.actor, &c);
    if (room.master == 0) room.master = c.actor;
    SendJoined(c, room, created, false);
    Log("join room " + Quote(room.name) + " #" + std::to_string(c.id) + " " + Quote(c.nickname) +
        " as actor " + std::to_string(c.actor));
}

void RoomService::SendJoined(Client& c, Room& room, bool created, bool rejoined, uint64_t replayFrom) {
    msg::JoinedRoom joined;
    joined.name = room.name;
    joined.created = created;
    joined.isOpen = room.options.isOpen;
    joined.isVisible = room.options.isVisible;
    joined.cleanupCacheOnLeave = room.options.cleanupCacheOnLeave;
    joined.maxPlayers = room.options.maxPlayers;
    joined.customProperties = room.options.customProperties;
    joined.lobbyProperties = room.options.lobbyProperties;
    joined.masterActor = room.master;
    joined.localActor = c.actor;
    for (const auto& [actor, p] : room.players) joined.players.push_back({actor, p->nickname, p->properties});
    for (const auto& [actor, a] : room.away) joined.players.push_back({actor, a.nickname, a.properties});
    joined.loadedLevel = room.loadedLevel;
    if (settings_.chatPasses) joined.chatPass = c.chatPass = settings_.chatPasses->Issue(room.name, c.nickname);
    ShareChatPass(c);
    joined.rejoinToken = c.rejoinToken = RandomSecret();
    joined.rejoined = rejoined;
    for (const auto& [actor, a] : room.away) joined.awayActors.push_back(actor);
    if (rejoined) {
        for (const auto& [viewId, owner] : room.objects) joined.liveViews.push_back(viewId);
        std::sort(joined.liveViews.begin(), joined.liveViews.end());
    }
    Send(c, EncodeMessage(joined));
    // Live objects and buffered calls, in the order they were first sent; a returning player has
    // seen what was sent before it dropped.
    for (const auto& e : room.cache) {
        if (e.sequence >= replayFrom) Send(c, e.packet);
    }
    MarkListed(room);
}

void RoomService::LeaveRoom(Client& c, LeaveReason reason, bool notify) {
    Room* roomPtr = c.room;
    if (roomPtr == nullptr) return;
    Room& room = *roomPtr;
    const int32_t actor = c.actor;
    room.players.erase(actor);
    c.room = nullptr;
    c.actor = 0;
    c.properties.clear();
    c.rejoinToken.clear();
    if (settings_.chatPasses && !c.chatPass.empty()) settings_.chatPasses->Revoke(c.chatPass);
    WithdrawChatPass(c.chatPass);
    c.chatPass.clear();
    if (notify) Send(c, EncodeMessage(msg::LeftRoom{reason}));
    Log(std::string(reason == LeaveReason::Kicked ? "kicked from room " : "leave room ") + Quote(room.name) +
        " #" + std::to_string(c.id) + " actor " + std::to_string(actor));
    ReleasePlace(room, actor);
}

// What a leave means for the others: the player, its objects and its buffered calls go, and the
// room closes when nobody is connected to it any more.
void RoomService::ReleasePlace(Room& room, int32_t actor) {
    if (room.players.empty()) {
        pendingListings_[room.name] = RoomInfo{
            room.name, room.options.isOpen, room.options.isVisible, true, 0, room.options.maxPlayers, {}};
        std::string name = room.name;
        NoteListingChanged(name);
        Log("close room " + Quote(name));
        rooms_.erase(name);
        stats_.rooms = rooms_.size();
        return;
    }
    SendToRoom(room, EncodeMessage(msg::PlayerLeft{actor}), 0);
    if (room.options.cleanupCacheOnLeave) {
        std::vector<int32_t> owned;
        for (const auto& [viewId, owner] : room.objects) {
            if (owner == actor) owned.push_back(viewId);
        }
        std::sort(owned.begin(), owned.end());
        for (int32_t viewId : owned) {
            RemoveObject(room, viewId);
            SendToRoom(room, EncodeMessage(msg::DestroyEvent{viewId}), 0);
        }
        Uncache(room, [actor](const CachedEvent& e) { return e.sender == actor; });
    } else {
        // Without cleanup the objects stay; they pass to the room, so the master drives them.
        for (auto& [viewId, owner] : room.objects) {
            if (owner == actor) owner = 0;
        }
    }
    if (room.master == actor) SetMaster(room, room.players.begin()->first);
    MarkListed(room);
}

// A connection that timed out mid-match keeps its place for the grace period: the others are told
// the player is away, its objects and calls stay, and the master passes on as on a leave.
bool RoomService::HoldPlace(Client& c) {
    Room* room = c.room;
    if (room == nullptr || room->loadedLevel < 0 || room->players.size() < 2 ||
        settings_.rejoinGraceSeconds <= 0)
        return false;
    const int32_t actor = c.actor;
    room->away[actor] = {c.nickname, c.properties, c.rejoinToken, Now() + settings_.rejoinGraceSeconds,
                         room->nextCacheSequence};
    room->players.erase(actor);
    if (settings_.chatPasses && !c.chatPass.empty()) settings_.chatPasses->Revoke(c.chatPass);
    WithdrawChatPass(c.chatPass);
    c.chatPass.clear();
    c.rejoinToken.clear();
    c.room = nullptr;
    c.actor = 0;
    Log("away from room " + Quote(room->name) + " #" + std::to_string(c.id) + " actor " +
        std::to_string(actor) + ": place held for " +
        std::to_string(static_cast<int>(settings_.rejoinGraceSeconds)) + " s");
    SendToRoom(*room, EncodeMessage(msg::PlayerAway{actor}), 0);
    if (room->master == actor) SetMaster(*room, room->players.begin()->first);
    return true;
}

void RoomService::OnRejoinRoom(Client& c, const msg::RejoinRoom& m) {
    const RoomMsg op = RoomMsg::RejoinRoom;
    if (c.room != nullptr) return Fail(c, op, ErrorCode::InvalidOperation, "already in a room");
    auto it = rooms_.find(m.name);
    Room* room = it == rooms_.end() ? nullptr : it->second.get();
    auto held = room ? room->away.find(m.actorNumber) : std::map<int32_t, AwayPlayer>::iterator{};
    // One answer for every refusal, so a guesser learns nothing about which part was wrong.
    if (room == nullptr || held == room->away.end() || !SameSecret(held->second.token, m.token) ||
        Now() > held->second.until) {
        Log("rejoin refused: #" + std::to_string(c.id) + " for room " + Quote(m.name) + " actor " +
            std::to_string(m.actorNumber));
        return Fail(c, op, ErrorCode::RejoinRefused, "no place is held for you in room " + Quote(m.name));
    }
    if (c.inLobby) {
        c.inLobby = false;
        lobby_.erase(&c);
    }
    AwayPlayer back = std::move(held->second);
    room->away.erase(held);
    c.room = room;
    c.actor = m.actorNumber;
    c.nickname = back.nickname;
    c.properties = std::move(back.properties);
    SendToRoom(*room, EncodeMessage(msg::PlayerBack{c.actor}), 0);
    room->players.emplace(c.actor, &c);
    SendJoined(c, *room, false, true, back.seenCache);
    Log("rejoin room " + Quote(room->name) + " #" + std::to_string(c.id) + " " + Quote(c.nickname) +
        " as actor " + std::to_string(c.actor));
}

void RoomService::ExpireAwayPlayers() {
    const double now = Now();
    std::vector<std::pair<std::string, int32_t>> expired;
    for (const auto& [name, room] : rooms_) {
        for (const auto& [actor, a] : room->away) {
            if (now > a.until) expired.emplace_back(name, actor);
        }
    }
    for (const auto& [name, actor] : expired) {
        auto it = rooms_.find(name);
        if (it == rooms_.end()) continue;
        Room& room = *it->second;
        room.away.erase(actor);
        Log("gave up the place of actor " + std::to_string(actor) + " in room " + Quote(name));
        ReleasePlace(room, actor);
    }
}

// Removes the object along with its creation event and all calls buffered on it, whoever sent
// them; a joiner would otherwise be sent calls for an object it never gets.
void RoomService::RemoveObject(Room& room, int32_t viewId) {
    room.objects.erase(viewId);
    Uncache(room, [viewId](const CachedEvent& e) { return e.viewId == viewId; });
}

// Each player gets a share of the cache, so one player can neither fill it for the others nor make
// a joiner's download huge; a refused call or creation is refused to its sender only.
std::string RoomService::CacheRefusal(const Room& room, int32_t actor, size_t bytes) const {
    // Uses find because the room is const and a player without cached events has no entry yet; it
    // counts as 0 bytes.
    auto it = room.cacheBytesBy.find(actor);
    const size_t mine = it == room.cacheBytesBy.end() ? 0 : it->second;
    // Reaching the limit exactly is allowed: with a limit of 1000 and 900 used, 100 more bytes
    // pass and 101 are refused.
    if (mine + bytes > settings_.maxCachedBytesPerPlayer) {
        return "your buffered calls and objects would pass " +
               std::to_string(settings_.maxCachedBytesPerPlayer) + " bytes";
    }
    // The room has two limits, on bytes and on the number of events, so many tiny calls also run
    // into a bound.
    if (room.cacheBytes + bytes > settings_.maxCachedBytesPerRoom ||
        room.cache.size() >= settings_.maxCachedEventsPerRoom) {
        return "the room's buffered calls and objects are full";
    }
    // An empty string means there is room; callers must test for that before calling Cache.
    return {};
}

void RoomService::Cache(Room& room, CachedEvent event) {
    event.sequence = room.nextCacheSequence++;
    room.cacheBytes += event.packet.size();
    room.cacheBytesBy[event.sender] += event.packet.size();
    room.cache.push_back(std::move(event));
}

// Removes matching events and lowers both byte counts with each one. Removing from room.cache by
// any other way would leave the counts too high and make CacheRefusal refuse too early.
void RoomService::Uncache(Room& room, const std::function<bool(const CachedEvent&)>& which) {
    std::erase_if(room.cache, [&](const CachedEvent& e) {
        if (!which(e)) return false;
        room.cacheBytes -= e.packet.size();
        room.cacheBytesBy[e.sender] -= e.packet.size();
        return true;
    });
}

// Makes an actor master and tells the whole room, the new master included. It does not check that
// the actor is present; both callers see to that.
void RoomService::SetMaster(Room& room, int32_t actor) {
    room.master = actor;
    SendToRoom(room, EncodeMessage(msg::MasterChanged{actor}), 0);
    Log("master of room " + Quote(room.name) + " is actor " + std::to_string(actor));
}

void RoomService::OnSetNickname(Client& c, const msg::SetNickname& m) {
    NameCheck nickname = NameCheck::Of(m.nickname, settings_.maxNicknameLength, false, "nickname");
    if (!nickname.ok) return Fail(c, RoomMsg::SetNickname, ErrorCode::InvalidName, nickname.problem);
    c.nickname = std::move(nickname.name);
    if (settings_.chatPasses && !c.chatPass.empty()) settings_.chatPasses->Rename(c.chatPass, c.nickname);
    ShareChatPass(c);
    if (c.room != nullptr) SendToRoom(*c.room, EncodeMessage(msg::NicknameChanged{c.actor, c.nickname}), 0);
}

bool RoomService::OnSetPlayerProps(Client& c, const msg::SetPlayerProps& m) {
    if (c.room == nullptr) {
        Fail(c, RoomMsg::SetPlayerProps, ErrorCode::InvalidOperation, "not in a room");
        return true;
    }
    auto it = c.room->players.find(m.actorNumber);
    if (it == c.room->players.end()) {
        Fail(c, RoomMsg::SetPlayerProps, ErrorCode::InvalidTarget,
             "no actor " + std::to_string(m.actorNumber));
        return true;
    }
    // Merges into a copy, so a change that would exceed the limit leaves the player's properties
    // as they were. Returning false then drops the sender.
    Properties merged = it->second->properties;
    MergeProperties(merged, m.properties);
    if (merged.size() > settings_.maxProperties) return false;
    it->second->properties = std::move(merged);
    // Sends just the change, not the merged set, and the sender receives it too.
    SendToRoom(*c.room, EncodeMessage(msg::PlayerPropsChanged{m.actorNumber, m.properties}), 0);
    return true;
}

// A room's properties and visibility are fixed at creation. The master may only close or reopen it
// (the game closes a race room when it starts); nobody else may change anything.
bool RoomService::OnSetRoomProps(Client& c, const msg::SetRoomProps& m) {
    const RoomMsg op = RoomMsg::SetRoomProps;
    if (c.room == nullptr) {
        Fail(c, op, ErrorCode::InvalidOperation, "not in a room");
        return true;
    }
    Room& room = *c.room;
    if (room.master != c.actor) {
        Log("room change refused: #" + std::to_string(c.id) + " is not the master of " + Quote(room.name));
        Fail(c, op, ErrorCode::NotMaster, "only the master client may change the room");
        return true;
    }
    // One forbidden part refuses the whole request, so an open flag sent along with it is not
    // applied either.
    if (!m.properties.empty() || m.setVisible) {
        Fail(c, op, ErrorCode::InvalidOperation,
             "room properties are fixed at creation; only the open flag may change");
        return true;
    }
    if (m.setOpen) room.options.isOpen = m.isOpen;
    // Goes to everyone, the master included, and carries the current flags even if the request
    // changed nothing.
    SendToRoom(room, EncodeMessage(msg::RoomPropsChanged{{}, room.options.isOpen, room.options.isVisible}),
               0);
    MarkListed(room);
    return true;
}

void RoomService::OnSetMaster(Client& c, const msg::SetMaster& m) {
    if (c.room == nullptr || c.room->master != c.actor) {
        return Fail(c, RoomMsg::SetMaster, ErrorCode::NotMaster, "only the master client may hand over");
    }
    if (c.room->players.count(m.actorNumber) == 0) {
        return Fail(c, RoomMsg::SetMaster, ErrorCode::InvalidTarget,
                    "no actor " + std::to_string(m.actorNumber));
    }
    // Handing over to oneself succeeds without a broadcast.
    if (m.actorNumber != c.actor) SetMaster(*c.room, m.actorNumber);
}

void RoomService::OnKick(Client& c, const msg::KickPlayer& m) {
    if (c.room == nullptr || c.room->master != c.actor) {
        Log("kick refused: #" + std::to_string(c.id) + " is not the master client");
        return Fail(c, RoomMsg::KickPlayer, ErrorCode::NotMaster, "only the master client may kick");
    }
    auto it = c.room->players.find(m.actorNumber);
    // A master cannot kick itself; the same error covers an unknown actor.
    if (it == c.room->players.end() || m.actorNumber == c.actor) {
        return Fail(c, RoomMsg::KickPlayer, ErrorCode::InvalidTarget,
                    "no other actor " + std::to_string(m.actorNumber));
    }
    // Only the room is lost. The kicked client stays connected and can join again.
    LeaveRoom(*it->second, LeaveReason::Kicked, true);
}

// Relays a call to the others or to the master and, for buffered targets, keeps it for later
// joiners. A bad view id or an empty method drops the sender, even outside a room.
bool RoomService::OnRpc(Client& c, msg::Rpc& m) {
    if (m.viewId <= 0 || m.method.empty()) return false;
    if (c.room == nullptr) {
        Fail(c, RoomMsg::Rpc, ErrorCode::InvalidOperation, "not in a room");
        return true;
    }
    Room& room = *c.room;
    msg::RpcEvent event{c.actor, m.viewId, std::move(m.method), std::move(m.args)};
    auto bytes = EncodeMessage(event);
    if (IsBuffered(m.target)) {
        // When the cache refuses, the call is not delivered at all; otherwise current players
        // would have seen something that later joiners never get.
        if (std::string why = CacheRefusal(room, c.actor, bytes.size()); !why.empty()) {
            Fail(c, RoomMsg::Rpc, ErrorCode::InvalidOperation, why);
            return true;
        }
        // Stores a copy, since the same bytes are sent below.
        Cache(room, {c.actor, m.viewId, false, bytes});
    }
    // The sender runs its own share of All/AllBuffered locally; the service serves the others.
    if (m.target == RpcTarget::MasterClient) {
        // The lookup with at() relies on the master being one of the players, which EnterRoom and
        // LeaveRoom maintain. If the sender is the master, nothing is sent.
        if (room.master != c.actor) Send(*room.players.at(room.master), bytes);
    } else {
        SendToRoom(room, bytes, c.actor);
    }
    return true;
}

bool RoomService::OnInstantiate(Client& c, msg::Instantiate& m) {
    if (c.room == nullptr) {
        Fail(c, RoomMsg::Instantiate, ErrorCode::InvalidOperation, "not in a room");
        return true;
    }
    Room& room = *c.room;
    // Ids come from the creator's own range, so clients never need to wait for one.
    if (m.viewId <= 0 || OwnerOfViewId(m.viewId) != c.actor || m.viewId % kViewIdsPerActor == 0) return false;
    // An id already in use or an empty path is treated as malformed and drops the sender.
    if (room.objects.count(m.viewId) != 0 || m.prefabPath.empty()) return false;
    // Copied out because the next statement moves `m` into the event.
    const int32_t viewId = m.viewId;
    auto bytes = EncodeMessage(msg::InstantiateEvent{c.actor, std::move(m)});
    // Asked before anything is recorded, so a refusal leaves no object behind that joiners would
    // not hear about.
    if (std::string why = CacheRefusal(room, c.actor, bytes.size()); !why.empty()) {
        Fail(c, RoomMsg::Instantiate, ErrorCode::InvalidOperation, why);
        return true;
    }
    room.objects.emplace(viewId, c.actor);
    Cache(room, {c.actor, viewId, true, bytes});
    SendToRoom(room, bytes, c.actor);
    return true;
}

void RoomService::OnDestroy(Client& c, const msg::Destroy& m) {
    if (c.room == nullptr) return Fail(c, RoomMsg::Destroy, ErrorCode::InvalidOperation, "not in a room");
    Room& room = *c.room;
    auto it = room.objects.find(m.viewId);
    // Only objects made through OnInstantiate are in this map, so scene objects end here as well.
    if (it == room.objects.end())
        return Fail(c, RoomMsg::Destroy, ErrorCode::InvalidTarget, "no such object");
    // An object left by a departed player has owner 0, which matches no client, so only the master
    // can destroy it.
    if (it->second != c.actor && room.master != c.actor) {
        return Fail(c, RoomMsg::Destroy, ErrorCode::NotMaster, "only the owner or the master may destroy");
    }
    RemoveObject(room, m.viewId);
    // The sender is left out, as it asked for the removal itself.
    SendToRoom(room, EncodeMessage(msg::DestroyEvent{m.viewId}), c.actor);
}

// Relays an object's state update from whoever may write it to the other players. Streams for
// unknown objects or from the wrong writer are counted and discarded without an error reply.
void RoomService::OnStream(Client& c, std::span<const uint8_t> packet, bool reliable) {
    int32_t viewId = 0;
    std::span<const uint8_t> payload;
    if (!DecodeStream(packet, viewId, payload)) {
        Drop(c, DisconnectReason::MalformedMessage, "bad stream");
        return;
    }
    // Ignored quietly, because updates sent just before leaving a room can still arrive
    // afterwards.
    if (c.room == nullptr) return;
    Room& room = *c.room;
    int32_t owner = 0;
    // Ids without an owning actor belong to scene objects, which are not registered; owner stays 0
    // for them.
    if (OwnerOfViewId(viewId) != 0) {
        auto it = room.objects.find(viewId);
        // The object is unknown or was destroyed while the update was on its way.
        if (it == room.objects.end()) {
            stats_.streamsDropped++;
            return;
        }
        owner = it->second;
    }
    // Scene objects and orphaned ones are written by the master client only.
    bool allowed = owner == 0 ? room.master == c.actor : owner == c.actor;
    // If an object's creator left and actor 1 is master, a stream from actor 1 passes and one from
    // actor 2 is dropped.
    if (!allowed) {
        stats_.streamsDropped++;
        return;
    }
    // The hot path: reuse one buffer rather than allocating per stream.
    streamScratch_.Clear();
    // The payload is passed on unread behind a new header of type, sender and view id.
    streamScratch_.WriteU8(static_cast<uint8_t>(RoomMsg::StreamEvent));
    streamScratch_.WriteVarU32(static_cast<uint32_t>(c.actor));
    streamScratch_.WriteVarU32(static_cast<uint32_t>(viewId));
    streamScratch_.WriteRaw(payload);
    // Sending copies nothing back into the scratch buffer, but the buffer is overwritten by the
    // next stream, so its bytes must not be kept.
    SendToRoom(room, streamScratch_.Bytes(), c.actor, reliable);
    // Counts receivers, not messages: in a room of four, one stream adds 3.
    stats_.streamsRelayed += room.players.size() - 1;
}

void RoomService::OnLoadLevel(Client& c, const msg::LoadLevel& m) {
    if (c.room == nullptr || c.room->master != c.actor) {
        return Fail(c, RoomMsg::LoadLevel, ErrorCode::NotMaster, "only the master client loads levels");
    }
    // Remembered so that EnterRoom can tell later joiners which level is loaded.
    c.room->loadedLevel = m.level;
    SendToRoom(*c.room, EncodeMessage(msg::LoadLevelEvent{m.level}), c.actor);
    Log("load level " + std::to_string(m.level) + " in room " + Quote(c.room->name));
}

void RoomService::Drop(Client& c, DisconnectReason reason, const std::string& detail) {
    if (c.closing) return;
    bool refusal = !c.welcomed;
    Log(std::string(refusal ? "refuse #" : "drop #") + std::to_string(c.id) + " " + c.address + ": " +
        ToString(reason) + (detail.empty() ? "" : " (" + detail + ")"));
    if (!refusal) stats_.violations++;
    std::string message = ToString(reason);
    if (!detail.empty()) message += ": " + detail;
    Send(c, EncodeMessage(msg::Refused{reason, message}));
    ReleaseAll(c);  // ENet sends what it holds before the disconnect; our outbox it does not see
    LeaveRoom(c, LeaveReason::Requested, false);
    lobby_.erase(&c);
    c.inLobby = false;
    c.closing = true;
    enet_peer_disconnect_later(c.peer, static_cast<uint32_t>(reason));
}

// Reports a failed request to its sender and keeps the connection, in contrast to Drop.
void RoomService::Fail(Client& c, RoomMsg op, ErrorCode code, const std::string& message) {
    Send(c, EncodeMessage(msg::OpFailed{op, code, message}));
}

void RoomService::Send(Client& c, std::span<const uint8_t> bytes, bool reliable) {
    Outbox& box = c.out[reliable ? 0 : 1];
    // A varint length takes at most 5 bytes.
    if (box.count > 0 && box.batch.Size() + 5 + bytes.size() > kMaxBatchBytes) Release(c, reliable);
    if (1 + 5 + bytes.size() > kMaxBatchBytes) {
        // Too big to share a datagram anyway (a room list, a join with its cache): on its own.
        if (SendBytes(c.peer, bytes, reliable)) stats_.packetsSent++;
        return;
    }
    AppendToBatch(box.batch, bytes);
    if (box.count++ == 0) box.first = box.batch.Size() - bytes.size();
    if (!c.queued) {
        c.queued = true;
        dirty_.push_back(c.id);
    }
}

void RoomService::Release(Client& c, bool reliable) {
    Outbox& box = c.out[reliable ? 0 : 1];
    if (box.count == 0) return;
    std::span<const uint8_t> bytes = box.batch.Bytes();
    // One message goes in its own form; a batch only when it saves something.
    if (SendBytes(c.peer, box.count == 1 ? bytes.subspan(box.first) : bytes, reliable)) stats_.packetsSent++;
    box.batch.Clear();
    box.count = 0;
}

void RoomService::ReleaseAll(Client& c) {
    Release(c, true);
    Release(c, false);
    c.queued = false;
}

void RoomService::SendToRoom(Room& room, std::span<const uint8_t> bytes, int32_t exceptActor, bool reliable) {
    for (const auto& [actor, p] : room.players) {
        if (actor != exceptActor) Send(*p, bytes, reliable);
    }
}

RoomInfo RoomService::ListingOf(const Room& room) const {
    RoomInfo info;
    info.name = room.name;
    info.isOpen = room.options.isOpen;
    info.isVisible = room.options.isVisible;
    info.playerCount = static_cast<uint8_t>(room.players.size() + room.away.size());
    info.maxPlayers = room.options.maxPlayers;
    for (const auto& key : room.options.lobbyProperties) {
        auto it = room.options.customProperties.find(key);
        if (it != room.options.customProperties.end()) info.customProperties.emplace(key, it->second);
    }
    return info;
}

void RoomService::MarkListed(const Room& room) {
    RoomInfo info = ListingOf(room);
    // A hidden room leaves the lists like a closed-down one.
    info.removedFromList = !room.options.isVisible;
    pendingListings_[room.name] = std::move(info);
    NoteListingChanged(room.name);
}

void RoomService::FlushLobbyUpdates() {
    if (pendingListings_.empty()) return;
    if (!lobby_.empty()) {
        msg::RoomListUpdate update;
        for (auto& [name, info] : pendingListings_) update.rooms.push_back(std::move(info));
        const auto bytes = EncodeMessage(update);
        for (Client* c : lobby_) Send(*c, bytes);
    }
    pendingListings_.clear();
}

void RoomService::CheckHandshakes() {
    double now = Now();
    // Looks at most four times a second, so a client may outlast its timeout by about 0.25 s.
    if (now - lastHandshakeCheck_ < 0.25) return;
    lastHandshakeCheck_ = now;
    for (auto& [id, c] : clients_) {
        if (!c->welcomed && !c->closing && now - c->connectedAt > settings_.handshakeTimeoutSeconds) {
            // Drop leaves clients_ unchanged, so the loop can go on.
            Drop(*c, DisconnectReason::HandshakeTimeout, "");
        }
    }
}

// A vanished player is let go as soon as it falls silent, so its room gets a new master at once.
void RoomService::DropGuarded() {
    guard_.DropFlagged(
        Now(),
        [this](ENetPeer* peer) {
            if (auto* c = static_cast<Client*>(peer->data))
                Drop(*c, DisconnectReason::MessageTooLarge,
                     "a message over " + std::to_string(settings_.maxMessageSize) + " bytes");
            else
                enet_peer_reset(peer);
        },
        [this](ENetPeer* peer) {
            if (auto* c = static_cast<Client*>(peer->data)) {
                Log("timeout #" + std::to_string(c->id) + " " + Quote(c->nickname) + ": silent for " +
                    std::to_string(settings_.guard.silenceTimeoutMs) + " ms");
                c->timedOut = true;
            }
            HandleDisconnect(peer);
            enet_peer_reset(peer);
        });
}

void RoomService::Log(const std::string& line) { log_("room: " + line); }

}  // namespace gx
