#include "platform/net/RoomClient.h"

#include <algorithm>
#include <utility>

#include "platform/net/EnetUtil.h"
#include "platform/net/NameCheck.h"

namespace gx {

namespace {

// Number of pongs kept for the clock estimate. At one ping every 2 seconds they cover roughly the
// last 16 seconds, so an old short round trip ages out in the end.
constexpr size_t kClockSamples = 8;

}  // namespace

const char* ToString(ClientState state) {
    switch (state) {
        case ClientState::Disconnected:
            return "Disconnected";
        case ClientState::Connecting:
            return "Connecting";
        case ClientState::Authenticating:
            return "Authenticating";
        case ClientState::ConnectedToMaster:
            return "ConnectedToMasterServer";
        case ClientState::JoiningLobby:
            return "JoiningLobby";
        case ClientState::JoinedLobby:
            return "JoinedLobby";
        case ClientState::Joining:
            return "Joining";
        case ClientState::Joined:
            return "Joined";
        case ClientState::Leaving:
            return "Leaving";
        case ClientState::Disconnecting:
            return "Disconnecting";
        case ClientState::Reconnecting:
            return "Reconnecting";
    }
    return "Unknown";
}

RoomClient::RoomClient() : startTicks_(SteadyNanos()) {}

RoomClient::~RoomClient() { ResetConnection(); }

// Seconds since construction. The subtraction is done in integer nanoseconds before the conversion
// to double, so a large clock value costs no precision.
double RoomClient::LocalTime() const { return static_cast<double>(SteadyNanos() - startTicks_) * 1e-9; }

void RoomClient::Log(const std::string& line) {
    if (log) log(line);
}

void RoomClient::AddListener(RoomClientListener* listener) {
    if (listener != nullptr &&
        std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) {
        listeners_.push_back(listener);
    }
}

void RoomClient::RemoveListener(RoomClientListener* listener) {
    auto it = std::find(listeners_.begin(), listeners_.end(), listener);
    if (it == listeners_.end()) return;
    // Notify walks the list by index; an erase here would shift the next listener into a slot
    // already visited, and it would miss the event.
    if (notifyDepth_ > 0) {
        *it = nullptr;  // compacted once the current callback returns
    } else {
        listeners_.erase(it);
    }
}

// Calls fn for each listener. notifyDepth_ counts nested events, in case a callback causes another
// one; emptied slots are erased only when the outermost ends, because an inner erase would move
// entries under the outer loop.
template <typename Fn>
void RoomClient::Notify(Fn&& fn) {
    ++notifyDepth_;
    // Listeners added during a callback hear from the next event on.
    size_t count = listeners_.size();
    // An index stays valid when AddListener makes the vector grow during a callback; an iterator
    // would not.
    for (size_t i = 0; i < count; ++i) {
        if (listeners_[i] != nullptr) fn(*listeners_[i]);
    }
    if (--notifyDepth_ == 0) std::erase(listeners_, nullptr);
}

// Also true in passing states such as Joining, Leaving and Disconnecting. Use IsConnectedAndReady
// to learn whether a new operation can start.
bool RoomClient::IsConnected() const {
    return offline_ || (state_ != ClientState::Disconnected && state_ != ClientState::Connecting &&
                        state_ != ClientState::Authenticating);
}

bool RoomClient::IsConnectedAndReady() const {
    switch (state_) {
        case ClientState::ConnectedToMaster:
        case ClientState::JoinedLobby:
        case ClientState::Joined:
            return true;
        default:
            return false;
    }
}

bool RoomClient::Connect(const RoomConnectSettings& settings, std::string* error) {
    if (offline_) {
        if (error) *error = "offline mode is on";
        return false;
    }
    if (host_ != nullptr) {
        if (error) *error = "already connected or connecting";
        return false;
    }
    if (!EnsureEnetInitialized()) {
        if (error) *error = "ENet could not be initialised";
        return false;
    }
    if (!OpenConnection(settings.host, settings.port, settings.connectTimeoutMs, error)) return false;
    settings_ = settings;
    home_ = settings;
    hop_ = {};
    swallowLobby_ = false;
    returning_ = false;
    rejoin_ = {};
    rejoinToken_.clear();
    refusedReason_ = DisconnectReason::None;
    refusedMessage_.clear();
    clockSynced_ = false;
    clockSamples_.clear();
    pingsSent_ = 0;
    state_ = ClientState::Connecting;
    return true;
}

bool RoomClient::OpenConnection(const std::string& host, uint16_t port, uint32_t timeoutMs,
                                std::string* error) {
    ENetAddress address{};
    if (!ResolveAddress(host, port, address, error)) return false;
    host_ = enet_host_create(nullptr, 1, kRoomChannelCount, 0, 0);
    if (host_ == nullptr) {
        if (error) *error = "cannot create a client host";
        return false;
    }
    peer_ = enet_host_connect(host_, &address, kRoomChannelCount, 0);
    if (peer_ == nullptr) {
        if (error) *error = "cannot start a connection to " + AddressToString(address);
        ResetConnection();
        return false;
    }
    // Only the connection attempt uses the short timeout; ENet's defaults apply once connected.
    enet_peer_timeout(peer_, 0, timeoutMs, timeoutMs);
    return true;
}

void RoomClient::Disconnect() {
    if (offline_) return;
    if (state_ == ClientState::Reconnecting && rejoin_.active) {
        // Between tries there may be no connection at all; the held place is given up.
        rejoin_ = {};
        ResetConnection();
        pending_.push_back({{}, true, static_cast<uint32_t>(DisconnectReason::ClientRequest)});
        return;
    }
    if (peer_ != nullptr && state_ != ClientState::Disconnecting) {
        if (state_ == ClientState::Connecting) {
            // Nothing to say goodbye to yet.
            ResetConnection();
            pending_.push_back({{}, true, static_cast<uint32_t>(DisconnectReason::ClientRequest)});
            return;
        }
        enet_peer_disconnect(peer_, static_cast<uint32_t>(DisconnectReason::ClientRequest));
        state_ = ClientState::Disconnecting;
    }
}

// Drops the link at once, without telling the service, and frees the host. Repeated calls do
// nothing. state_ and room_ are left as they are; HandleDisconnected clears them when the queued
// event is dispatched.
void RoomClient::ResetConnection() {
    // The peer is part of the host's memory, so it has to be reset before the host is destroyed.
    if (peer_ != nullptr) enet_peer_reset(peer_);
    peer_ = nullptr;
    if (host_ != nullptr) enet_host_destroy(host_);
    host_ = nullptr;
}

// Returns false only when asked to go offline while a host exists. A switch drops the queued
// messages and the room without OnLeftRoom or OnDisconnected.
bool RoomClient::SetOfflineMode(bool offline) {
    if (offline == offline_) return true;
    if (offline && host_ != nullptr) return false;
    offline_ = offline;
    pending_.clear();
    room_ = {};
    roomList_.clear();
    localActor_ = 0;
    if (offline) {
        state_ = ClientState::ConnectedToMaster;
        limits_ = {};
        // The message the service greets with, so offline play also starts with
        // OnConnectedToMaster.
        Loopback(msg::Welcome{LocalTime(), {}});
    } else {
        state_ = ClientState::Disconnected;
    }
    return true;
}

int RoomClient::SocketFd() const { return host_ != nullptr ? static_cast<int>(host_->socket) : -1; }

uint64_t RoomClient::ReceivedSocketBytes() const {
    constexpr uint64_t kUdpIpHeader = 8 + 20;
    if (host_ == nullptr) return 0;
    return host_->totalReceivedData + kUdpIpHeader * host_->totalReceivedPackets;
}

uint64_t RoomClient::ReceivedSocketDatagrams() const { return host_ != nullptr ? host_->totalReceivedPackets : 0; }

void RoomClient::Service() {
    PollHost();
    if (queueRunning_) {
        // Only what is queued now: deliveries queued by these callbacks wait for the next call.
        size_t count = pending_.size();
        for (size_t i = 0; i < count && !pending_.empty() && queueRunning_; ++i) {
            Inbound in = std::move(pending_.front());
            pending_.pop_front();
            Dispatch(in);
        }
    }
    SendClock();
    if (host_ != nullptr && LocalTime() >= suspendedUntil_) enet_host_flush(host_);
}

void RoomClient::PollHost() {
    if (host_ == nullptr || LocalTime() < suspendedUntil_) return;
    ENetEvent event;
    while (host_ != nullptr && enet_host_service(host_, &event, 0) > 0) {
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT: {
                KeepThrottleOpen(peer_);
                enet_peer_timeout(peer_, 0, settings_.silenceTimeoutMs, settings_.silenceTimeoutMs);
                if (!hop_.connecting && !returning_ && !rejoin_.active) state_ = ClientState::Authenticating;
                msg::Hello hello;
                hello.appId = settings_.appId;
                hello.appVersion = settings_.appVersion;
                hello.nickname = nickname_;
                SendMessage(hello);
                break;
            }
            case ENET_EVENT_TYPE_RECEIVE:
                Receive({event.packet->data, event.packet->dataLength});
                enet_packet_destroy(event.packet);
                break;
            case ENET_EVENT_TYPE_DISCONNECT:
                ResetConnection();
                pending_.push_back({{}, true, event.data});
                return;
            case ENET_EVENT_TYPE_NONE:
                break;
        }
    }
}

// A batch is queued as its messages, so a pause between two of them holds the rest.
void RoomClient::Receive(std::span<const uint8_t> packet) {
    if (SplitBatch(packet, batched_)) {
        for (auto message : batched_) pending_.push_back({{message.begin(), message.end()}, false, 0});
    } else {
        pending_.push_back({{packet.begin(), packet.end()}, false, 0});
    }
}

void RoomClient::Dispatch(const Inbound& in) {
    if (in.disconnected) {
        HandleDisconnected(in.disconnectData);
    } else {
        HandleMessage(in.bytes);
    }
}

void RoomClient::HandleDisconnected(uint32_t data) {
    DisconnectReason reason = refusedReason_;
    std::string message = refusedMessage_;
    if (reason == DisconnectReason::None)
        reason = ReasonForDisconnect(data, state_ == ClientState::Disconnecting);
    if (Rejoin(reason, message.empty() ? ToString(reason) : message)) return;
    if (ReturnHome(reason)) return;
    if (refusedReason_ == DisconnectReason::None) {
        message = ToString(reason);
        if (hop_.connecting)
            message = "the server of room " + QuoteForLog(hop_.roomName) + " at " + settings_.host + ":" +
                      std::to_string(settings_.port) + " cannot be reached";
        if (returning_)
            message = "the room's server went away and " + home_.host + ":" + std::to_string(home_.port) +
                      " cannot be reached";
    }
    hop_.connecting = false;
    returning_ = false;
    joinFailure_.clear();
    state_ = ClientState::Disconnected;
    room_ = {};
    roomList_.clear();
    localActor_ = 0;
    rejoinToken_.clear();
    Log("disconnected: " + message);
    Notify([&](RoomClientListener& l) { l.OnDisconnected(reason, message); });
}

// Stores the reason, then starts an orderly close; HandleDisconnected reports it when that
// completes. Without a peer, as in offline mode, state_ does not change.
void RoomClient::Fault(const std::string& message) {
    Log("bad message from the room service: " + message);
    refusedReason_ = DisconnectReason::MalformedMessage;
    refusedMessage_ = "malformed message from the room service (" + message + ")";
    if (peer_ != nullptr) {
        enet_peer_disconnect(peer_, static_cast<uint32_t>(DisconnectReason::MalformedMessage));
        state_ = ClientState::Disconnecting;
    }
}

void RoomClient::HandleMessage(std::span<const uint8_t> bytes) {
    static const ValueLimits kLimits{};
    ByteReader r(bytes);
    uint8_t rawType = 0;
    if (!r.ReadU8(rawType)) return Fault("empty packet");
    auto type = static_cast<RoomMsg>(rawType);
    auto decode = [&](auto& m) {
        if (DecodeBody(r, m, kLimits)) return true;
        Fault("type " + std::to_string(rawType));
        return false;
    };

    switch (type) {
        case RoomMsg::StreamEvent: {
            int32_t sender = 0, viewId = 0;
            std::span<const uint8_t> payload;
            if (!DecodeStreamEvent(bytes, sender, viewId, payload)) return Fault("stream");
            if (state_ != ClientState::Joined) return;
            Notify([&](RoomClientListener& l) { l.OnStream(sender, viewId, payload); });
            return;
        }
        case RoomMsg::Batch:
            return Fault("batch");  // well-formed ones were split on arrival
        case RoomMsg::Welcome: {
            msg::Welcome m;
            if (!decode(m)) return;
            limits_ = m.limits;
            if (!offline_) {
                clockOffset_ = m.serverTime - LocalTime();
                nextPingAt_ = 0;
            }
            if (rejoin_.active)
                return SendMessage(msg::RejoinRoom{rejoin_.roomName, rejoin_.actor, rejoinToken_});
            if (hop_.connecting) return ResumeAfterHop();
            if (returning_) return ResumeAtHome();
            state_ = ClientState::ConnectedToMaster;
            Notify([](RoomClientListener& l) { l.OnConnectedToMaster(); });
            return;
        }
        case RoomMsg::Refused: {
            msg::Refused m;
            if (!decode(m)) return;
            refusedReason_ = m.reason;
            refusedMessage_ = m.message;
            // A room process stopping says so first: no need to wait for its goodbye.
            if (m.reason == DisconnectReason::ServerShutdown) ReturnHome(m.reason);
            return;
        }
        case RoomMsg::Pong: {
            msg::Pong m;
            if (!decode(m)) return;
            double now = LocalTime();
            double rtt = std::max(0.0, now - m.clientTime);
            clockSamples_.emplace_back(rtt, m.serverTime + rtt / 2 - now);
            if (clockSamples_.size() > kClockSamples) clockSamples_.erase(clockSamples_.begin());
            // The sample with the shortest round trip has the smallest error.
            auto best = std::min_element(clockSamples_.begin(), clockSamples_.end());
            bestRtt_ = best->first;
            clockOffset_ = best->second;
            clockSynced_ = true;
            return;
        }
        case RoomMsg::JoinedLobby: {
            msg::JoinedLobby m;
            if (!decode(m)) return;
            if (std::exchange(swallowLobby_, false)) return;
            if (state_ == ClientState::JoiningLobby || state_ == ClientState::ConnectedToMaster) {
                state_ = ClientState::JoinedLobby;
            }
            Notify([](RoomClientListener& l) { l.OnJoinedLobby(); });
            return;
        }
        case RoomMsg::LeftLobby: {
            msg::LeftLobby m;
            if (!decode(m)) return;
            if (state_ == ClientState::JoinedLobby) state_ = ClientState::ConnectedToMaster;
            roomList_.clear();
            Notify([](RoomClientListener& l) { l.OnLeftLobby(); });
            return;
        }
        case RoomMsg::RoomListUpdate: {
            msg::RoomListUpdate m;
            if (!decode(m)) return;
            if (m.fullList) roomList_.clear();
            for (const auto& info : m.rooms) {
                if (info.removedFromList) {
                    roomList_.erase(info.name);
                } else {
                    roomList_[info.name] = info;
                }
            }
            Notify([&](RoomClientListener& l) { l.OnRoomListUpdate(m.rooms); });
            return;
        }
        case RoomMsg::OpFailed: {
            msg::OpFailed m;
            if (!decode(m)) return;
            HandleFailure(m);
            return;
        }
        case RoomMsg::Redirect: {
            msg::Redirect m;
            if (!decode(m)) return;
            FollowRedirect(m);
            return;
        }
        case RoomMsg::JoinedRoom: {
            msg::JoinedRoom m;
            if (!decode(m)) return;
            if (m.rejoined && rejoin_.active) return HandleRejoined(m);
            HandleJoinedRoom(m);
            return;
        }
        case RoomMsg::LeftRoom: {
            msg::LeftRoom m;
            if (!decode(m)) return;
            HandleLeftRoom(m.reason);
            return;
        }
        default:
            break;
    }

    // Everything below is room traffic; it is stale once the client has left the room.
    bool inRoom = state_ == ClientState::Joined;
    switch (type) {
        case RoomMsg::PlayerJoined: {
            msg::PlayerJoined m;
            if (!decode(m) || !inRoom) return;
            room_.players[m.player.actorNumber] = m.player;
            Notify([&](RoomClientListener& l) { l.OnPlayerEnteredRoom(m.player); });
            return;
        }
        case RoomMsg::PlayerLeft: {
            msg::PlayerLeft m;
            if (!decode(m) || !inRoom) return;
            auto it = room_.players.find(m.actorNumber);
            if (it == room_.players.end()) return;
            PlayerInfo gone = it->second;
            room_.players.erase(it);
            room_.away.erase(m.actorNumber);
            Notify([&](RoomClientListener& l) { l.OnPlayerLeftRoom(gone); });
            return;
        }
        case RoomMsg::PlayerAway:
        case RoomMsg::PlayerBack: {
            msg::PlayerAway m;  // both carry only the actor number
            if (!decode(m) || !inRoom) return;
            auto it = room_.players.find(m.actorNumber);
            if (it == room_.players.end()) return;
            const PlayerInfo player = it->second;
            if (type == RoomMsg::PlayerAway) {
                room_.away.insert(m.actorNumber);
                Notify([&](RoomClientListener& l) { l.OnPlayerAway(player); });
            } else {
                room_.away.erase(m.actorNumber);
                Notify([&](RoomClientListener& l) { l.OnPlayerReturned(player); });
            }
            return;
        }
        case RoomMsg::NicknameChanged: {
            msg::NicknameChanged m;
            if (!decode(m) || !inRoom) return;
            auto it = room_.players.find(m.actorNumber);
            if (it != room_.players.end()) it->second.nickname = m.nickname;
            return;
        }
        case RoomMsg::MasterChanged: {
            msg::MasterChanged m;
            if (!decode(m) || !inRoom) return;
            room_.masterActor = m.actorNumber;
            const PlayerInfo* p = FindPlayer(m.actorNumber);
            PlayerInfo master = p ? *p : PlayerInfo{m.actorNumber, {}, {}};
            Notify([&](RoomClientListener& l) { l.OnMasterClientSwitched(master); });
            return;
        }
        case RoomMsg::PlayerPropsChanged: {
            msg::PlayerPropsChanged m;
            if (!decode(m) || !inRoom) return;
            auto it = room_.players.find(m.actorNumber);
            if (it == room_.players.end()) return;
            MergeProperties(it->second.customProperties, m.properties);
            if (m.actorNumber == localActor_) localProperties_ = it->second.customProperties;
            PlayerInfo target = it->second;
            Notify([&](RoomClientListener& l) { l.OnPlayerPropertiesUpdate(target, m.properties); });
            return;
        }
        case RoomMsg::RoomPropsChanged: {
            msg::RoomPropsChanged m;
            if (!decode(m) || !inRoom) return;
            MergeProperties(room_.customProperties, m.properties);
            room_.isOpen = m.isOpen;
            room_.isVisible = m.isVisible;
            Notify([&](RoomClientListener& l) { l.OnRoomPropertiesUpdate(m.properties); });
            return;
        }
        case RoomMsg::RpcEvent: {
            msg::RpcEvent m;
            if (!decode(m) || !inRoom) return;
            Notify([&](RoomClientListener& l) { l.OnRpc(m); });
            return;
        }
        case RoomMsg::InstantiateEvent: {
            msg::InstantiateEvent m;
            if (!decode(m) || !inRoom) return;
            room_.objects[m.object.viewId] = m.owner;
            Notify([&](RoomClientListener& l) { l.OnInstantiate(m); });
            return;
        }
        case RoomMsg::DestroyEvent: {
            msg::DestroyEvent m;
            if (!decode(m) || !inRoom) return;
            room_.objects.erase(m.viewId);
            Notify([&](RoomClientListener& l) { l.OnDestroy(m.viewId); });
            return;
        }
        case RoomMsg::LoadLevelEvent: {
            msg::LoadLevelEvent m;
            if (!decode(m) || !inRoom) return;
            room_.loadedLevel = m.level;
            if (automaticallySyncScene) Notify([&](RoomClientListener& l) { l.OnLoadLevel(m.level); });
            return;
        }
        default:
            Fault("unknown type " + std::to_string(rawType));
            return;
    }
}

void RoomClient::HandleFailure(const msg::OpFailed& m) {
    if (m.op == RoomMsg::RejoinRoom) {
        if (rejoin_.active) GiveUpRejoin(m.message);
        return;
    }
    bool joining =
        state_ == ClientState::Joining &&
        (m.op == RoomMsg::CreateRoom || m.op == RoomMsg::JoinRoom || m.op == RoomMsg::JoinRandomRoom);
    if (joining) state_ = joinedFromLobby_ ? ClientState::JoinedLobby : ClientState::ConnectedToMaster;
    Log(std::string("operation failed: ") + ToString(m.code) + ": " + m.message);
    // A quick match handed to another process was asked there as a join of the room it found.
    RoomMsg op = m.op;
    if (joining && hop_.followed > 0 && hop_.requested == RoomMsg::JoinRandomRoom)
        op = RoomMsg::JoinRandomRoom;
    switch (op) {
        case RoomMsg::CreateRoom:
            Notify([&](RoomClientListener& l) { l.OnCreateRoomFailed(m.code, m.message); });
            break;
        case RoomMsg::JoinRoom:
            Notify([&](RoomClientListener& l) { l.OnJoinRoomFailed(m.code, m.message); });
            break;
        case RoomMsg::JoinRandomRoom:
            Notify([&](RoomClientListener& l) { l.OnJoinRandomFailed(m.code, m.message); });
            break;
        default:
            Notify([&](RoomClientListener& l) { l.OnOperationFailed(m.op, m.code, m.message); });
            break;
    }
}

// What a join reply says of the room and of this player in it; the room's objects are not in it.
void RoomClient::TakeRoomState(const msg::JoinedRoom& m) {
    room_.name = m.name;
    room_.isOpen = m.isOpen;
    room_.isVisible = m.isVisible;
    room_.cleanupCacheOnLeave = m.cleanupCacheOnLeave;
    room_.maxPlayers = m.maxPlayers;
    room_.customProperties = m.customProperties;
    room_.lobbyProperties = m.lobbyProperties;
    room_.masterActor = m.masterActor;
    room_.loadedLevel = m.loadedLevel;
    room_.chatPass = m.chatPass;
    room_.away = {m.awayActors.begin(), m.awayActors.end()};
    room_.players.clear();
    for (const auto& p : m.players) room_.players[p.actorNumber] = p;
    rejoinToken_ = m.rejoinToken;
    localActor_ = m.localActor;
}

void RoomClient::HandleJoinedRoom(const msg::JoinedRoom& m) {
    room_ = {};
    TakeRoomState(m);
    nextViewSlot_ = 1;
    if (auto it = room_.players.find(localActor_); it != room_.players.end()) {
        localProperties_ = it->second.customProperties;
    }
    roomList_.clear();
    state_ = ClientState::Joined;
    if (m.created) Notify([](RoomClientListener& l) { l.OnCreatedRoom(); });
    Notify([](RoomClientListener& l) { l.OnJoinedRoom(); });
    // A late joiner follows the match the room is already playing.
    if (!m.created && m.loadedLevel >= 0 && automaticallySyncScene && state_ == ClientState::Joined) {
        Notify([&](RoomClientListener& l) { l.OnLoadLevel(m.loadedLevel); });
    }
}

void RoomClient::HandleLeftRoom(LeaveReason reason) {
    if (state_ != ClientState::Joined && state_ != ClientState::Leaving) return;
    room_ = {};
    rejoinToken_.clear();
    localActor_ = 0;
    state_ = ClientState::ConnectedToMaster;
    Notify([&](RoomClientListener& l) { l.OnLeftRoom(reason); });
    // Back on the master, as after the first connection.
    if (state_ == ClientState::ConnectedToMaster)
        Notify([](RoomClientListener& l) { l.OnConnectedToMaster(); });
}

// A connection that timed out mid-match goes back to the same process and asks for its held place,
// again and again until the rejoin time is up. Returns whether it took care of the disconnect.
bool RoomClient::Rejoin(DisconnectReason reason, const std::string& message) {
    if (rejoin_.active) {
        if (reason != DisconnectReason::Timeout) {
            GiveUpRejoin(message);
            return true;
        }
        if (LocalTime() >= rejoin_.until) {
            GiveUpRejoin("no answer from the server for " +
                         std::to_string(static_cast<int>(settings_.rejoinSeconds)) + " s");
            return true;
        }
    } else {
        if (offline_ || reason != DisconnectReason::Timeout || hop_.connecting || returning_ ||
            state_ != ClientState::Joined || room_.loadedLevel < 0 || rejoinToken_.empty() ||
            settings_.rejoinSeconds <= 0)
            return false;
        rejoin_ = {true, LocalTime() + settings_.rejoinSeconds, room_.name, localActor_};
        state_ = ClientState::Reconnecting;
        Log("connection lost mid-match; trying to get back into room " + QuoteForLog(room_.name));
        Notify([](RoomClientListener& l) { l.OnReconnecting(); });
        if (!rejoin_.active) return true;  // a listener gave up (Disconnect)
    }
    ResetConnection();
    std::string error;
    if (!OpenConnection(settings_.host, settings_.port, settings_.connectTimeoutMs, &error)) {
        GiveUpRejoin(error);
        return true;
    }
    clockSamples_.clear();
    clockSynced_ = false;
    pingsSent_ = 0;
    return true;
}

// Back in the old place: the room as it is now, told as the differences from before the drop.
void RoomClient::HandleRejoined(const msg::JoinedRoom& m) {
    std::map<int32_t, PlayerInfo> before = std::move(room_.players);
    const int32_t oldMaster = room_.masterActor;
    TakeRoomState(m);
    rejoin_ = {};
    std::set<int32_t> live(m.liveViews.begin(), m.liveViews.end());
    std::vector<int32_t> gone;
    for (const auto& [viewId, owner] : room_.objects) {
        if (live.count(viewId) == 0) gone.push_back(viewId);
    }
    for (int32_t viewId : gone) room_.objects.erase(viewId);
    // What the game set while away reaches the room now.
    if (auto it = room_.players.find(localActor_); it != room_.players.end()) {
        MergeProperties(it->second.customProperties, localProperties_);
        localProperties_ = it->second.customProperties;
    }
    state_ = ClientState::Joined;
    if (!localProperties_.empty()) SendMessage(msg::SetPlayerProps{localActor_, localProperties_});
    Log("back in room " + QuoteForLog(room_.name) + " as actor " + std::to_string(localActor_));
    Notify([](RoomClientListener& l) { l.OnRejoinedRoom(); });
    for (int32_t viewId : gone) Notify([&](RoomClientListener& l) { l.OnDestroy(viewId); });
    for (const auto& [actor, p] : before) {
        if (room_.players.count(actor) == 0) Notify([&](RoomClientListener& l) { l.OnPlayerLeftRoom(p); });
    }
    for (const auto& [actor, p] : room_.players) {
        if (before.count(actor) == 0) Notify([&](RoomClientListener& l) { l.OnPlayerEnteredRoom(p); });
    }
    if (room_.masterActor != oldMaster) {
        PlayerInfo master = room_.players.count(room_.masterActor) ? room_.players[room_.masterActor]
                                                                   : PlayerInfo{room_.masterActor, {}, {}};
        Notify([&](RoomClientListener& l) { l.OnMasterClientSwitched(master); });
    }
}

// The held place is gone: as if the room's connection had simply dropped.
void RoomClient::GiveUpRejoin(const std::string& why) {
    Log("could not get back into room " + QuoteForLog(rejoin_.roomName) + ": " + why);
    rejoin_ = {};
    rejoinToken_.clear();
    if (peer_ != nullptr)
        enet_peer_disconnect_now(peer_, static_cast<uint32_t>(DisconnectReason::ClientRequest));
    ResetConnection();
    state_ = ClientState::Joined;
    if (ReturnHome(DisconnectReason::Timeout)) return;
    state_ = ClientState::Disconnected;
    room_ = {};
    roomList_.clear();
    localActor_ = 0;
    const std::string message = "could not get back into the room: " + why;
    Notify([&](RoomClientListener& l) { l.OnDisconnected(DisconnectReason::Timeout, message); });
}

// The room lives on another process of the cluster: leave this one and ask there.
void RoomClient::FollowRedirect(const msg::Redirect& m) {
    constexpr int kMaxRedirects = 3;
    if (offline_ || state_ != ClientState::Joining || hop_.connecting) {
        Log("redirect ignored: no join is waiting for it");
        return;
    }
    if (++hop_.followed > kMaxRedirects || m.host.empty() || m.port == 0 ||
        (m.op != RoomMsg::CreateRoom && m.op != RoomMsg::JoinRoom)) {
        return FailRequest(ErrorCode::RoomMissing, "the room's server could not be settled");
    }
    ENetAddress target{};
    std::string error;
    if (!ResolveAddress(m.host, m.port, target, &error)) return FailRequest(ErrorCode::RoomMissing, error);
    Log("room " + QuoteForLog(m.roomName) + " is served at " + m.host + ":" + std::to_string(m.port));
    hop_.resend = m.op;
    if (m.op == RoomMsg::JoinRoom) hop_.roomName = m.roomName;
    if (peer_ != nullptr)
        enet_peer_disconnect_now(peer_, static_cast<uint32_t>(DisconnectReason::ClientRequest));
    ResetConnection();
    if (!OpenConnection(m.host, m.port, settings_.connectTimeoutMs, &error)) {
        state_ = ClientState::Disconnected;
        Log("cannot follow to the room's server: " + error);
        Notify([&](RoomClientListener& l) { l.OnDisconnected(DisconnectReason::Timeout, error); });
        return;
    }
    settings_.host = m.host;
    settings_.port = m.port;
    hop_.connecting = true;
    clockSamples_.clear();
    clockSynced_ = false;
    pingsSent_ = 0;
}

void RoomClient::ResumeAfterHop() {
    hop_.connecting = false;
    if (joinedFromLobby_) {
        swallowLobby_ = true;
        SendMessage(msg::JoinLobby{});
    }
    if (hop_.resend == RoomMsg::CreateRoom) {
        SendMessage(msg::CreateRoom{hop_.roomName, hop_.options, localProperties_, true});
    } else {
        SendMessage(msg::JoinRoom{hop_.roomName, localProperties_});
    }
}

// The process a hand-off led to went away (killed, stopped, or silent): only its rooms are lost,
// so the client goes back to the process it started from, as if it had left the room.
bool RoomClient::ReturnHome(DisconnectReason reason) {
    const bool away = settings_.host != home_.host || settings_.port != home_.port;
    const bool lost = reason == DisconnectReason::Timeout || reason == DisconnectReason::ServerShutdown;
    if (!away || !lost || returning_ || offline_) return false;
    if (hop_.connecting) {
        // The hand-off led nowhere: the join fails, from the process the client came from.
        joinFailure_ = "the server of room " + QuoteForLog(hop_.roomName) + " at " + settings_.host + ":" +
                       std::to_string(settings_.port) + " cannot be reached";
        hop_.connecting = false;
        returningFromRoom_ = false;
        returningFromLobby_ = joinedFromLobby_;
    } else {
        returningFromRoom_ = state_ == ClientState::Joined || state_ == ClientState::Leaving ||
                             state_ == ClientState::Reconnecting;
        returningFromLobby_ = state_ == ClientState::JoinedLobby;
    }
    rejoin_ = {};  // the held place died with its process
    Log("the room's server went away (" + std::string(ToString(reason)) + "); back to " + home_.host + ":" +
        std::to_string(home_.port));
    ResetConnection();
    refusedReason_ = DisconnectReason::None;
    refusedMessage_.clear();
    if (!OpenConnection(home_.host, home_.port, home_.connectTimeoutMs, nullptr)) return false;
    settings_ = home_;
    room_ = {};
    localActor_ = 0;
    state_ = ClientState::Connecting;
    returning_ = true;
    clockSamples_.clear();
    clockSynced_ = false;
    pingsSent_ = 0;
    return true;
}

void RoomClient::ResumeAtHome() {
    returning_ = false;
    if (!joinFailure_.empty()) {
        state_ = ClientState::Joining;
        if (std::exchange(returningFromLobby_, false)) {
            swallowLobby_ = true;
            SendMessage(msg::JoinLobby{});
        }
        return FailRequest(ErrorCode::RoomMissing, std::exchange(joinFailure_, {}));
    }
    state_ = ClientState::ConnectedToMaster;
    if (std::exchange(returningFromRoom_, false))
        Notify([](RoomClientListener& l) { l.OnLeftRoom(LeaveReason::ServerLost); });
    if (state_ == ClientState::ConnectedToMaster)
        Notify([](RoomClientListener& l) { l.OnConnectedToMaster(); });
    if (std::exchange(returningFromLobby_, false)) JoinLobby();
}

void RoomClient::FailRequest(ErrorCode code, const std::string& message) {
    HandleFailure(msg::OpFailed{hop_.requested, code, message});
}

void RoomClient::SendRaw(std::span<const uint8_t> bytes, bool reliable) {
    if (peer_ == nullptr || offline_) return;
    SendBytes(peer_, bytes, reliable);
}

void RoomClient::SendClock() {
    if (offline_ || peer_ == nullptr || !IsConnectedAndReady()) return;
    double now = LocalTime();
    if (now < nextPingAt_) return;
    // A quick burst for a first estimate, then a slow refresh.
    nextPingAt_ = now + (pingsSent_ < 4 ? 0.1 : 2.0);
    ++pingsSent_;
    // Unreliable, because a resent ping would count the delay of the resend as travel time.
    SendRaw(EncodeMessage(msg::Ping{now}), false);
}

// Not monotonic: the result can step, even backwards, when a pong changes clockOffset_.
double RoomClient::ServerTime() const {
    if (offline_) return LocalTime();
    return LocalTime() + clockOffset_;
}

void RoomClient::SetNickname(const std::string& nickname) {
    // Invalid UTF-8 gives npos, which is above the limit, so it is refused here as well. A limit
    // of 0 turns the check off.
    if (limits_.maxNickname > 0 && Utf8Length(nickname) > limits_.maxNickname) {
        // Keep the name the service knows rather than drift from it.
        std::string message = "nickname longer than " + std::to_string(limits_.maxNickname) + " characters";
        Log(message);
        // Used online too, so the refusal reaches listeners through OnOperationFailed like one
        // from the service.
        Loopback(msg::OpFailed{RoomMsg::SetNickname, ErrorCode::InvalidName, message});
        return;
    }
    // Before a connection storing is enough, as Hello carries the name.
    nickname_ = nickname;
    if (offline_) {
        if (InRoom()) Loopback(msg::NicknameChanged{localActor_, nickname});
        return;
    }
    if (IsConnectedAndReady()) SendMessage(msg::SetNickname{nickname});
}

PlayerInfo RoomClient::LocalPlayer() const { return PlayerInfo{localActor_, nickname_, localProperties_}; }

// Merges at once, without waiting for an answer, so LocalPlayer already shows the change. Outside
// a room the values are kept and go along with the next create or join.
void RoomClient::SetLocalPlayerProperties(const Properties& delta) {
    MergeProperties(localProperties_, delta);
    if (InRoom()) {
        if (auto it = room_.players.find(localActor_); it != room_.players.end()) {
            MergeProperties(it->second.customProperties, delta);
        }
        SetPlayerProperties(localActor_, delta);
    }
}

void RoomClient::SetPlayerProperties(int32_t actor, const Properties& delta) {
    if (!InRoom()) return;
    if (offline_) {
        if (room_.players.count(actor) != 0) Loopback(msg::PlayerPropsChanged{actor, delta});
        return;
    }
    SendMessage(msg::SetPlayerProps{actor, delta});
}

void RoomClient::JoinLobby() {
    if (!IsConnectedAndReady() || InRoom() || InLobby()) return;
    if (offline_) {
        Loopback(msg::JoinedLobby{});
        // A full but empty list, so offline listeners get OnRoomListUpdate as well.
        Loopback(msg::RoomListUpdate{true, {}});
    } else {
        SendMessage(msg::JoinLobby{});
    }
    // Not a ready state, so no other lobby or room request starts until the answer arrives.
    state_ = ClientState::JoiningLobby;
}

void RoomClient::LeaveLobby() {
    if (!InLobby()) return;
    if (offline_) {
        Loopback(msg::LeftLobby{});
    } else {
        SendMessage(msg::LeaveLobby{});
    }
}

// Plays the service's part offline: the answer makes the local player actor 1, the only player and
// the master. JoinRandomRoom passes no name and gets the default one.
void RoomClient::LoopbackJoin(const std::string& name, const RoomOptions& options, bool created) {
    msg::JoinedRoom m;
    m.name = name.empty() ? "offline room" : name;
    m.created = created;
    m.isOpen = options.isOpen;
    m.isVisible = options.isVisible;
    m.cleanupCacheOnLeave = options.cleanupCacheOnLeave;
    m.maxPlayers = options.maxPlayers;
    m.customProperties = options.customProperties;
    m.lobbyProperties = options.lobbyProperties;
    m.masterActor = 1;
    m.localActor = 1;
    m.players.push_back({1, nickname_, localProperties_});
    Loopback(m);
}

// Shared gate for the three ways into a room. Joining is not a ready state, so a second request is
// refused until the first is answered; a refused caller returns without a callback.
// joinedFromLobby_ has to be read before state_ changes, and tells HandleFailure where to go back
// to.
bool RoomClient::BeginJoin() {
    if (!IsConnectedAndReady() || InRoom()) return false;
    joinedFromLobby_ = InLobby();
    state_ = ClientState::Joining;
    return true;
}

void RoomClient::CreateRoom(const std::string& name, const RoomOptions& options) {
    if (!BeginJoin()) return;
    if (offline_) return LoopbackJoin(name, options, true);
    hop_ = {false, RoomMsg::CreateRoom, RoomMsg::CreateRoom, name, options, 0};
    SendMessage(msg::CreateRoom{name, options, localProperties_});
}

void RoomClient::JoinRoom(const std::string& name) {
    if (!BeginJoin()) return;
    if (offline_) return LoopbackJoin(name, {}, false);
    hop_ = {false, RoomMsg::JoinRoom, RoomMsg::JoinRoom, name, {}, 0};
    SendMessage(msg::JoinRoom{name, localProperties_});
}

void RoomClient::JoinRandomRoom(const Properties& expected, uint8_t expectedMaxPlayers) {
    if (!BeginJoin()) return;
    if (offline_) return LoopbackJoin({}, {}, false);
    hop_ = {false, RoomMsg::JoinRandomRoom, RoomMsg::JoinRoom, {}, {}, 0};
    SendMessage(msg::JoinRandomRoom{expected, expectedMaxPlayers, localProperties_});
}

void RoomClient::LeaveRoom() {
    if (!InRoom()) return;
    // Room events that still arrive are dropped as stale from here on, while room_ keeps its
    // contents until LeftRoom is handled.
    state_ = ClientState::Leaving;
    if (offline_) return Loopback(msg::LeftRoom{LeaveReason::Requested});
    SendMessage(msg::LeaveRoom{});
}

bool RoomClient::IsMasterClient() const { return InRoom() && room_.masterActor == localActor_; }

std::vector<PlayerInfo> RoomClient::PlayerList() const {
    std::vector<PlayerInfo> list;
    if (!InRoom()) return list;
    for (const auto& [actor, p] : room_.players) list.push_back(p);
    return list;
}

// The pointer leads into room_.players and ends when that player leaves or room_ is replaced; copy
// the player to keep it.
const PlayerInfo* RoomClient::FindPlayer(int32_t actor) const {
    auto it = room_.players.find(actor);
    return it == room_.players.end() ? nullptr : &it->second;
}

// room_ is not changed here; the new values take effect when RoomPropsChanged is handled.
void RoomClient::SetRoomProperties(const Properties& delta) {
    if (!InRoom()) return;
    msg::SetRoomProps m;
    m.properties = delta;
    if (!offline_) return SendMessage(m);
    // The handler overwrites both flags, so the current ones are passed along to stay as they are.
    Loopback(msg::RoomPropsChanged{delta, room_.isOpen, room_.isVisible});
}

void RoomClient::SetRoomOpen(bool open) {
    if (!InRoom()) return;
    if (offline_) return Loopback(msg::RoomPropsChanged{{}, open, room_.isVisible});
    msg::SetRoomProps m;
    m.setOpen = true;
    m.isOpen = open;
    SendMessage(m);
}

void RoomClient::SetRoomVisible(bool visible) {
    if (!InRoom()) return;
    if (offline_) return Loopback(msg::RoomPropsChanged{{}, room_.isOpen, visible});
    msg::SetRoomProps m;
    m.setVisible = true;
    m.isVisible = visible;
    SendMessage(m);
}

void RoomClient::SetMasterClient(int32_t actor) {
    if (!InRoom() || offline_) return;
    SendMessage(msg::SetMaster{actor});
}

void RoomClient::KickPlayer(int32_t actor) {
    if (!InRoom()) return;
    if (offline_) {
        return Loopback(
            msg::OpFailed{RoomMsg::KickPlayer, ErrorCode::InvalidTarget, "no other player offline"});
    }
    SendMessage(msg::KickPlayer{actor});
}

void RoomClient::Rpc(int32_t viewId, const std::string& method, RpcTarget target,
                     std::vector<NetValue> args) {
    if (!InRoom()) return;
    // For All and AllBuffered the sender's own copy goes through Loopback. A master's call to
    // MasterClient is delivered only that way and is not sent.
    bool toSelf = target == RpcTarget::All || target == RpcTarget::AllBuffered ||
                  (target == RpcTarget::MasterClient && IsMasterClient());
    bool toOthers = !offline_ && !(target == RpcTarget::MasterClient && IsMasterClient());
    // Has to come before the local copy, which moves args away.
    if (toOthers) SendMessage(msg::Rpc{viewId, method, target, args});
    if (toSelf) Loopback(msg::RpcEvent{localActor_, viewId, method, std::move(args)});
}

// Picks a view id, records the object as owned by this client and sends it to the service. Returns
// the id, or 0 outside a room, for an empty path or when no id is free.
int32_t RoomClient::Instantiate(const std::string& prefabPath, const Vec3f& position, const Quatf& rotation,
                                uint8_t group, std::vector<NetValue> data) {
    if (!InRoom() || prefabPath.empty()) return 0;
    // Next free id in this actor's range.
    int32_t base = localActor_ * kViewIdsPerActor;
    int32_t viewId = 0;
    // Tries each slot from 1 to kViewIdsPerActor - 1 once; slot 0 is not handed out.
    for (int tries = 1; tries < kViewIdsPerActor; ++tries) {
        int32_t candidate = base + nextViewSlot_;
        // Wraps within the range: with 1000 ids per actor, 998 is followed by 999 and 999 by 1. A
        // freed id is thus reused only after the other slots have had their turn.
        nextViewSlot_ = nextViewSlot_ % (kViewIdsPerActor - 1) + 1;
        if (room_.objects.count(candidate) == 0) {
            viewId = candidate;
            break;
        }
    }
    if (viewId == 0) {
        Log("no free view id left for actor " + std::to_string(localActor_));
        return 0;
    }
    // Recorded without waiting for the service, so IsMine holds at once and the next call cannot
    // pick the same id.
    room_.objects[viewId] = localActor_;
    if (!offline_)
        SendMessage(msg::Instantiate{viewId, prefabPath, position, rotation, group, std::move(data)});
    return viewId;
}

void RoomClient::Destroy(int32_t viewId) {
    // An unknown or already destroyed id erases nothing, so a repeated call sends nothing.
    if (!InRoom() || room_.objects.erase(viewId) == 0) return;
    if (!offline_) SendMessage(msg::Destroy{viewId});
}

// Gives 0 for an id outside the actors' ranges, -1 for an id in a range but not in the room, and
// otherwise the owner's actor number.
int32_t RoomClient::OwnerOf(int32_t viewId) const {
    if (OwnerOfViewId(viewId) == 0) return 0;
    auto it = room_.objects.find(viewId);
    return it == room_.objects.end() ? -1 : it->second;
}

bool RoomClient::IsMine(int32_t viewId) const {
    // Outside a room every object counts as local in offline mode and none does online.
    if (!InRoom()) return offline_;
    int32_t owner = OwnerOf(viewId);
    // Objects without an owning actor are controlled by the master.
    return owner == 0 ? IsMasterClient() : owner == localActor_;
}

void RoomClient::SendStream(int32_t viewId, std::span<const uint8_t> payload, bool reliable) {
    if (!InRoom() || offline_) return;
    SendRaw(EncodeStream(viewId, payload), reliable);
}

void RoomClient::LoadLevel(int32_t level) {
    if (!InRoom() || !IsMasterClient()) return;
    // Set here because LoadLevelEvent, which also stores the level, is looped back only with
    // automaticallySyncScene on.
    room_.loadedLevel = level;
    if (!offline_) SendMessage(msg::LoadLevel{level});
    // The master follows its own load through the same callback as everyone else.
    if (automaticallySyncScene) Loopback(msg::LoadLevelEvent{level});
}

}  // namespace gx
