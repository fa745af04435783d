#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/net/Wire.h"
#include "platform/net/WireVisitor.h"

namespace gx {

// The room service's wire contract: a message is a type byte then the fields, one per ENet packet,
// except that the service may pack what is due to a client in one flush into a Batch.
// Reliable traffic uses channel 0; unreliable streams use channel 1.

inline constexpr uint16_t kRoomProtocolVersion = 2;  // 2: the service sends batches
inline constexpr const char* kDefaultAppId = "gx-patrol";
inline constexpr const char* kDefaultAppVersion = "1.0";
inline constexpr uint16_t kDefaultRoomPort = 7777;
inline constexpr uint16_t kDefaultChatPort = 7778;

inline constexpr uint8_t kReliableChannel = 0;
inline constexpr uint8_t kUnreliableChannel = 1;
// Covers channels 0 and 1. ENet only accepts channel numbers below the count a connection was
// opened with, so a new channel means raising this as well.
inline constexpr size_t kRoomChannelCount = 2;

// View ids: actor * kViewIdsPerActor + n (n in 1..kViewIdsPerActor-1). Actor 0's range holds the
// views of scene objects, which belong to the room and are driven by the master client.
inline constexpr int32_t kViewIdsPerActor = 1000;
// Integer division drops the slot: 3007 belongs to actor 3, and 7 to actor 0, the room. Ids from
// -999 to -1 also give 0, so rule out negative ids before relying on the result.
inline constexpr int32_t OwnerOfViewId(int32_t viewId) { return viewId / kViewIdsPerActor; }

// Decoder bounds; the service's own (smaller) limits are applied on top.
namespace wire {
inline constexpr size_t kMaxName = 256;
inline constexpr size_t kMaxText = 1024;
inline constexpr uint32_t kMaxPlayers = 255;
inline constexpr uint32_t kMaxListedRooms = 100000;
inline constexpr uint32_t kMaxLobbyKeys = 64;
inline constexpr size_t kMaxPayload = 64 * 1024;
inline constexpr uint32_t kMaxObjects = 16 * 1024;
}  // namespace wire

enum class RoomMsg : uint8_t {
    // client -> service
    Hello = 1,
    JoinLobby,
    LeaveLobby,
    CreateRoom,
    JoinRoom,
    JoinRandomRoom,
    LeaveRoom,
    SetNickname,
    SetPlayerProps,
    SetRoomProps,
    SetMaster,
    KickPlayer,
    Rpc,
    Instantiate,
    Destroy,
    Stream,
    LoadLevel,
    Ping,
    RejoinRoom,  // a player whose connection dropped mid-match takes its held place back
    // service -> client
    Welcome = 64,
    Refused,
    JoinedLobby,
    LeftLobby,
    RoomListUpdate,
    OpFailed,
    JoinedRoom,
    LeftRoom,
    PlayerJoined,
    PlayerLeft,
    NicknameChanged,
    MasterChanged,
    PlayerPropsChanged,
    RoomPropsChanged,
    RpcEvent,
    InstantiateEvent,
    DestroyEvent,
    StreamEvent,
    LoadLevelEvent,
    Pong,
    Batch,     // several service messages; see AppendToBatch
    Redirect,  // the room is served by another process of the cluster: go there and ask again
    // A player's connection dropped mid-match and its place is held for a while; then it came back.
    PlayerAway,
    PlayerBack,
};

// Why the service refused or dropped a connection (also the ENet disconnect data).
enum class DisconnectReason : uint8_t {
    // Has the value 0, which ReasonForDisconnect treats as no code given.
    None,
    ClientRequest,
    WrongProtocol,
    WrongAppId,
    WrongVersion,
    InvalidNickname,
    MalformedMessage,
    MessageTooLarge,
    RateLimited,
    ServerFull,
    HandshakeTimeout,
    ServerShutdown,
    Timeout,
    Count
};

// Returns a string literal, so there is nothing to free and the result is never null. Count and
// values outside the enum give "unknown".
const char* ToString(DisconnectReason reason);

// Why a connection ended when the service sent no goodbye message: the ENet disconnect code when
// it carries one, else our own request, else silence (a timeout).
DisconnectReason ReasonForDisconnect(uint32_t enetData, bool requestedByUs);

enum class ErrorCode : uint8_t {
    Ok,
    InvalidOperation,  // e.g. not in a room, already in a room
    InvalidName,
    RoomNameTaken,
    RoomFull,
    RoomClosed,
    RoomMissing,
    NoMatchingRoom,
    TooManyRooms,
    NotMaster,
    InvalidTarget,
    RejoinRefused,  // no held place: a wrong token, or the grace period is over
    Count
};

const char* ToString(ErrorCode code);

// Sent with an Rpc request only. The resulting RpcEvent names the sender and does not repeat the
// target.
enum class RpcTarget : uint8_t { All, Others, AllBuffered, OthersBuffered, MasterClient, Count };

// MasterClient has no buffered form, so it counts as unbuffered.
inline bool IsBuffered(RpcTarget t) { return t == RpcTarget::AllBuffered || t == RpcTarget::OthersBuffered; }

// ServerLost is the client's own: the process holding the room went away and the client is back
// on the process it started from.
enum class LeaveReason : uint8_t { Requested, Kicked, ServerLost, Count };

// Sent as part of CreateRoom. JoinedRoom carries the same settings as separate fields, so an
// option that joining clients need has to be added there too.
struct RoomOptions {
    uint8_t maxPlayers = 0;  // 0 = the service's maximum
    bool isOpen = true;
    bool isVisible = true;
    bool cleanupCacheOnLeave = true;
    Properties customProperties;
    std::vector<std::string> lobbyProperties;  // keys of customProperties shown in room lists

    template <class V>
    void Visit(V& v) {
        v(maxPlayers);
        v(isOpen);
        v(isVisible);
        v(cleanupCacheOnLeave);
        v(customProperties);
        // The first bound limits the number of keys, the second the length of each one.
        v(lobbyProperties, wire::kMaxLobbyKeys, wire::kMaxName);
    }
};

// One room as the lobby lists it.
struct RoomInfo {
    // Identifies the room across updates: the client keeps its room list in a map keyed by name.
    std::string name;
    bool isOpen = true;
    bool isVisible = true;
    // Marks a record that takes the room off the list instead of adding or changing it.
    bool removedFromList = false;
    uint8_t playerCount = 0;
    uint8_t maxPlayers = 0;
    Properties customProperties;  // the lobby-visible subset

    template <class V>
    void Visit(V& v) {
        v(name, wire::kMaxName);
        v(isOpen);
        v(isVisible);
        v(removedFromList);
        v(playerCount);
        v(maxPlayers);
        v(customProperties);
    }
};

struct PlayerInfo {
    // Key of the client's player map and the basis of the player's view ids. 0 stands for the room
    // itself in view ids, so it is no player's number.
    int32_t actorNumber = 0;
    std::string nickname;
    Properties customProperties;

    template <class V>
    void Visit(V& v) {
        v(actorNumber);
        v(nickname, wire::kMaxName);
        v(customProperties);
    }
};

// What the service tells a client about itself at connection.
struct ServiceLimits {
    // The zero defaults are placeholders until a Welcome delivers the real numbers.
    uint16_t maxNickname = 0;
    uint16_t maxRoomName = 0;
    uint8_t maxPlayersPerRoom = 0;
    uint32_t maxMessageSize = 0;
    uint32_t maxMessagesPerSecond = 0;

    template <class V>
    void Visit(V& v) {
        v(maxNickname);
        v(maxRoomName);
        v(maxPlayersPerRoom);
        v(maxMessageSize);
        v(maxMessagesPerSecond);
    }
};

namespace msg {

struct Hello {
    static constexpr RoomMsg kType = RoomMsg::Hello;
    uint16_t protocolVersion = kRoomProtocolVersion;
    std::string appId;
    std::string appVersion;
    std::string nickname;
    template <class V>
    void Visit(V& v) {
        // The version goes first, so it sits at the same place in the packet even if the fields
        // after it change between protocol versions.
        v(protocolVersion);
        v(appId, wire::kMaxName);
        v(appVersion, wire::kMaxName);
        v(nickname, wire::kMaxName);
    }
};

// Has no fields, so the type byte says it all. The empty Visit lets it pass through the same
// templates as the other messages.
struct JoinLobby {
    static constexpr RoomMsg kType = RoomMsg::JoinLobby;
    template <class V>
    void Visit(V&) {}
};

struct LeaveLobby {
    static constexpr RoomMsg kType = RoomMsg::LeaveLobby;
    template <class V>
    void Visit(V&) {}
};

struct CreateRoom {
    static constexpr RoomMsg kType = RoomMsg::CreateRoom;
    std::string name;
    RoomOptions options;
    Properties playerProperties;  // the creator's own properties
    bool placed = false;          // sent where a hand-off led: the room is made here, not handed on
    template <class V>
    void Visit(V& v) {
        v(name, wire::kMaxName);
        v(options);
        v(playerProperties);
        v(placed);
    }
};

struct JoinRoom {
    static constexpr RoomMsg kType = RoomMsg::JoinRoom;
    std::string name;
    Properties playerProperties;
    template <class V>
    void Visit(V& v) {
        v(name, wire::kMaxName);
        v(playerProperties);
    }
};

// Names no room: the service picks one. NoMatchingRoom is the error code for finding none.
struct JoinRandomRoom {
    static constexpr RoomMsg kType = RoomMsg::JoinRandomRoom;
    Properties expectedProperties;   // matched against the lobby-visible properties
    uint8_t expectedMaxPlayers = 0;  // 0 = any
    Properties playerProperties;
    template <class V>
    void Visit(V& v) {
        v(expectedProperties);
        v(expectedMaxPlayers);
        v(playerProperties);
    }
};

struct LeaveRoom {
    static constexpr RoomMsg kType = RoomMsg::LeaveRoom;
    template <class V>
    void Visit(V&) {}
};

struct SetNickname {
    static constexpr RoomMsg kType = RoomMsg::SetNickname;
    std::string nickname;
    template <class V>
    void Visit(V& v) {
        v(nickname, wire::kMaxName);
    }
};

struct SetPlayerProps {
    static constexpr RoomMsg kType = RoomMsg::SetPlayerProps;
    // Sent explicitly because a client can address another player's properties as well as its own.
    int32_t actorNumber = 0;
    Properties properties;  // delta; null removes a key
    template <class V>
    void Visit(V& v) {
        v(actorNumber);
        v(properties);
    }
};

// Changes properties, the open flag and the visible flag in one request. The set flags say which
// of the two booleans count: closing a room takes setOpen = true with isOpen = false. With setOpen
// left false, the default isOpen = true is not a request to open the room. All fields are written
// either way.
struct SetRoomProps {
    static constexpr RoomMsg kType = RoomMsg::SetRoomProps;
    Properties properties;
    bool setOpen = false;
    bool isOpen = true;
    bool setVisible = false;
    bool isVisible = true;
    template <class V>
    void Visit(V& v) {
        v(properties);
        v(setOpen);
        v(isOpen);
        v(setVisible);
        v(isVisible);
    }
};

struct SetMaster {
    static constexpr RoomMsg kType = RoomMsg::SetMaster;
    int32_t actorNumber = 0;
    template <class V>
    void Visit(V& v) {
        v(actorNumber);
    }
};

// A kick asked for by a player who is not the master is refused and comes back as OpFailed.
struct KickPlayer {
    static constexpr RoomMsg kType = RoomMsg::KickPlayer;
    int32_t actorNumber = 0;
    template <class V>
    void Visit(V& v) {
        v(actorNumber);
    }
};

struct Rpc {
    static constexpr RoomMsg kType = RoomMsg::Rpc;
    int32_t viewId = 0;
    std::string method;
    RpcTarget target = RpcTarget::All;
    std::vector<NetValue> args;
    template <class V>
    void Visit(V& v) {
        v(viewId);
        v(method, wire::kMaxName);
        v(target);
        v(args);
    }
};

struct Instantiate {
    static constexpr RoomMsg kType = RoomMsg::Instantiate;
    // Chosen by the sender, which is how RoomClient::Instantiate can return the id at once instead
    // of waiting for an answer. It has to lie in the sender's own range: slot 1 of actor 2 is 2 *
    // 1000 + 1 = 2001.
    int32_t viewId = 0;
    std::string prefabPath;
    Vec3f position;
    Quatf rotation;
    uint8_t group = 0;
    std::vector<NetValue> data;
    template <class V>
    void Visit(V& v) {
        v(viewId);
        v(prefabPath, wire::kMaxName);
        v(position);
        v(rotation);
        v(group);
        v(data);
    }
};

struct Destroy {
    static constexpr RoomMsg kType = RoomMsg::Destroy;
    int32_t viewId = 0;
    template <class V>
    void Visit(V& v) {
        v(viewId);
    }
};

struct LoadLevel {
    static constexpr RoomMsg kType = RoomMsg::LoadLevel;
    int32_t level = 0;
    template <class V>
    void Visit(V& v) {
        v(level);
    }
};

struct Ping {
    static constexpr RoomMsg kType = RoomMsg::Ping;
    // The sender's own clock in seconds. Pong carries it back, so the client needs no table of
    // pings in flight.
    double clientTime = 0;
    template <class V>
    void Visit(V& v) {
        v(clientTime);
    }
};

struct RejoinRoom {
    static constexpr RoomMsg kType = RoomMsg::RejoinRoom;
    std::string name;
    int32_t actorNumber = 0;
    std::string token;
    template <class V>
    void Visit(V& v) {
        v(name, wire::kMaxName);
        v(actorNumber);
        v(token, wire::kMaxName);
    }
};

struct Welcome {
    static constexpr RoomMsg kType = RoomMsg::Welcome;
    double serverTime = 0;
    ServiceLimits limits;
    template <class V>
    void Visit(V& v) {
        v(serverTime);
        v(limits);
    }
};

// Gives the reason together with a text, which the bare ENet disconnect code cannot carry.
// ReasonForDisconnect covers connections that end without this message.
struct Refused {
    static constexpr RoomMsg kType = RoomMsg::Refused;
    DisconnectReason reason = DisconnectReason::None;
    std::string message;
    template <class V>
    void Visit(V& v) {
        v(reason);
        v(message, wire::kMaxText);
    }
};

struct JoinedLobby {
    static constexpr RoomMsg kType = RoomMsg::JoinedLobby;
    template <class V>
    void Visit(V&) {}
};

struct LeftLobby {
    static constexpr RoomMsg kType = RoomMsg::LeftLobby;
    template <class V>
    void Visit(V&) {}
};

// The first update after joining the lobby is the full list; later ones carry changes only.
struct RoomListUpdate {
    static constexpr RoomMsg kType = RoomMsg::RoomListUpdate;
    // True means the records replace the receiver's list. False means they are merged into it by
    // name, with removedFromList marking the rooms to drop.
    bool fullList = false;
    std::vector<RoomInfo> rooms;
    template <class V>
    void Visit(V& v) {
        v(fullList);
        v(rooms, wire::kMaxListedRooms);
    }
};

// The one reply for every refused request. op tells which request failed, so the client can choose
// between the create, join, random join and general failure callbacks.
struct OpFailed {
    static constexpr RoomMsg kType = RoomMsg::OpFailed;
    RoomMsg op = RoomMsg::Hello;
    ErrorCode code = ErrorCode::Ok;
    std::string message;
    template <class V>
    void Visit(V& v) {
        // RoomMsg has no Count to check against, unlike the enums visited directly, so op goes
        // through a plain byte. Copying it out and back serves both directions: writing leaves op
        // as it was, reading stores the received byte. No range check is made here, so a received
        // 40 gives an op with no enumerator, and code that switches on it needs a fallback.
        uint8_t raw = static_cast<uint8_t>(op);
        v(raw);
        op = static_cast<RoomMsg>(raw);
        v(code);
        v(message, wire::kMaxText);
    }
};

struct JoinedRoom {
    static constexpr RoomMsg kType = RoomMsg::JoinedRoom;
    std::string name;
    bool created = false;  // this client created the room
    bool isOpen = true;
    bool isVisible = true;
    bool cleanupCacheOnLeave = true;
    uint8_t maxPlayers = 0;
    Properties customProperties;
    std::vector<std::string> lobbyProperties;
    int32_t masterActor = 0;
    int32_t localActor = 0;
    std::vector<PlayerInfo> players;
    int32_t loadedLevel = -1;  // the level the master last loaded, -1 = none
    std::string chatPass;      // admits this player, and only this player, to the room's chat
    // Proves, after a dropped connection, that a rejoin comes from this player; a secret.
    std::string rejoinToken;
    bool rejoined = false;            // the answer to a rejoin: this client's old place
    std::vector<int32_t> awayActors;  // players whose places are held while they are away
    std::vector<int32_t> liveViews;   // on a rejoin: the objects still alive, to drop stale copies
    template <class V>
    void Visit(V& v) {
        v(name, wire::kMaxName);
        v(created);
        v(isOpen);
        v(isVisible);
        v(cleanupCacheOnLeave);
        v(maxPlayers);
        v(customProperties);
        v(lobbyProperties, wire::kMaxLobbyKeys, wire::kMaxName);
        v(masterActor);
        v(localActor);
        v(players, wire::kMaxPlayers);
        v(loadedLevel);
        v(chatPass, wire::kMaxName);
        v(rejoinToken, wire::kMaxName);
        v(rejoined);
        v(awayActors, wire::kMaxPlayers);
        v(liveViews, wire::kMaxObjects);
    }
};

struct LeftRoom {
    static constexpr RoomMsg kType = RoomMsg::LeftRoom;
    LeaveReason reason = LeaveReason::Requested;
    template <class V>
    void Visit(V& v) {
        v(reason);
    }
};

struct PlayerJoined {
    static constexpr RoomMsg kType = RoomMsg::PlayerJoined;
    PlayerInfo player;
    template <class V>
    void Visit(V& v) {
        v(player);
    }
};

// Carries just the number, while OnPlayerLeftRoom takes a whole PlayerInfo. The client has to take
// that from its player map before erasing the entry.
struct PlayerLeft {
    static constexpr RoomMsg kType = RoomMsg::PlayerLeft;
    int32_t actorNumber = 0;
    template <class V>
    void Visit(V& v) {
        v(actorNumber);
    }
};

struct PlayerAway {
    static constexpr RoomMsg kType = RoomMsg::PlayerAway;
    int32_t actorNumber = 0;
    template <class V>
    void Visit(V& v) {
        v(actorNumber);
    }
};

struct PlayerBack {
    static constexpr RoomMsg kType = RoomMsg::PlayerBack;
    int32_t actorNumber = 0;
    template <class V>
    void Visit(V& v) {
        v(actorNumber);
    }
};

struct NicknameChanged {
    static constexpr RoomMsg kType = RoomMsg::NicknameChanged;
    int32_t actorNumber = 0;
    std::string nickname;
    template <class V>
    void Visit(V& v) {
        v(actorNumber);
        v(nickname, wire::kMaxName);
    }
};

struct MasterChanged {
    static constexpr RoomMsg kType = RoomMsg::MasterChanged;
    int32_t actorNumber = 0;
    template <class V>
    void Visit(V& v) {
        v(actorNumber);
    }
};

struct PlayerPropsChanged {
    static constexpr RoomMsg kType = RoomMsg::PlayerPropsChanged;
    int32_t actorNumber = 0;
    Properties properties;  // the delta as applied
    template <class V>
    void Visit(V& v) {
        v(actorNumber);
        v(properties);
    }
};

// Unlike SetRoomProps there are no set flags: isOpen and isVisible are the room's current values
// and always apply, even when only properties changed.
struct RoomPropsChanged {
    static constexpr RoomMsg kType = RoomMsg::RoomPropsChanged;
    Properties properties;
    bool isOpen = true;
    bool isVisible = true;
    template <class V>
    void Visit(V& v) {
        v(properties);
        v(isOpen);
        v(isVisible);
    }
};

struct RpcEvent {
    static constexpr RoomMsg kType = RoomMsg::RpcEvent;
    int32_t sender = 0;
    int32_t viewId = 0;
    std::string method;
    std::vector<NetValue> args;
    template <class V>
    void Visit(V& v) {
        v(sender);
        v(viewId);
        v(method, wire::kMaxName);
        v(args);
    }
};

// Wraps the original request unchanged and adds the owner, so a field added to Instantiate reaches
// the receivers through this message as well.
struct InstantiateEvent {
    static constexpr RoomMsg kType = RoomMsg::InstantiateEvent;
    int32_t owner = 0;
    Instantiate object;
    template <class V>
    void Visit(V& v) {
        v(owner);
        v(object);
    }
};

struct DestroyEvent {
    static constexpr RoomMsg kType = RoomMsg::DestroyEvent;
    int32_t viewId = 0;
    template <class V>
    void Visit(V& v) {
        v(viewId);
    }
};

// Goes to every client in the room including the master that asked, and tells a late joiner which
// level is running.
struct LoadLevelEvent {
    static constexpr RoomMsg kType = RoomMsg::LoadLevelEvent;
    int32_t level = 0;
    template <class V>
    void Visit(V& v) {
        v(level);
    }
};

// Lets the client measure the round trip and estimate the service's clock. A ping sent at 10.0 and
// answered at 10.2 took 0.2 seconds. If serverTime is 50.1 and both ways took equally long, the
// service read its clock at local time 10.1, so it runs 40.0 seconds ahead.
struct Pong {
    static constexpr RoomMsg kType = RoomMsg::Pong;
    double clientTime = 0;
    double serverTime = 0;
    template <class V>
    void Visit(V& v) {
        v(clientTime);
        v(serverTime);
    }
};

// Sent instead of a join's answer when the room lives on another process. The client connects to
// host:port and sends `op` there again (a quick match becomes a join of `roomName`).
struct Redirect {
    static constexpr RoomMsg kType = RoomMsg::Redirect;
    std::string host;
    uint16_t port = 0;
    RoomMsg op = RoomMsg::JoinRoom;
    std::string roomName;
    template <class V>
    void Visit(V& v) {
        v(host, wire::kMaxName);
        v(port);
        uint8_t raw = static_cast<uint8_t>(op);
        v(raw);
        op = static_cast<RoomMsg>(raw);
        v(roomName, wire::kMaxName);
    }
};

}  // namespace msg

// Streams are the hot path, so they skip the generic codec: type, varint view id, raw payload.
// The service relays the payload untouched, prefixed with the sender's actor number.
std::vector<uint8_t> EncodeStream(int32_t viewId, std::span<const uint8_t> payload);
// Returns false on a wrong type byte, a truncated header or a view id outside 1 to INT32_MAX, and
// then leaves the outputs alone. On success payload borrows the packet's bytes instead of copying
// them, so it must not be used after the packet is released. An empty payload is valid.
bool DecodeStream(std::span<const uint8_t> packet, int32_t& viewId, std::span<const uint8_t>& payload);

std::vector<uint8_t> EncodeStreamEvent(int32_t sender, int32_t viewId, std::span<const uint8_t> payload);
// Same contract as DecodeStream, except that 0 is accepted for both sender and viewId.
bool DecodeStreamEvent(std::span<const uint8_t> packet, int32_t& sender, int32_t& viewId,
                       std::span<const uint8_t>& payload);

// A batch is the Batch type byte, then each message as a varint length and its bytes, in the order
// they were sent. It holds at least one message and never another batch.
void AppendToBatch(ByteWriter& batch, std::span<const uint8_t> message);
// The messages of a well-formed batch, in order; false (and no messages) for anything else.
bool SplitBatch(std::span<const uint8_t> packet, std::vector<std::span<const uint8_t>>& messages);

}  // namespace gx
