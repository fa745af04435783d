#pragma once

#include <enet/enet.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/ChatPasses.h"
#include "common/ConnectionGuard.h"
#include "common/LogSink.h"
#include "common/TokenBucket.h"
#include "platform/net/RoomProtocol.h"

namespace gx {

// Everything a deployment may tune; the member initialisers are the defaults.
struct RoomServiceSettings {
    std::string bindAddress = "127.0.0.1";
    uint16_t port = kDefaultRoomPort;  // 0 = any free port (tests)
    std::string appId = kDefaultAppId;
    std::string appVersion = kDefaultAppVersion;
    // Shared with the chat service of the same process; without it no chat passes are issued.
    std::shared_ptr<ChatPasses> chatPasses;

    size_t maxClients = 4000;  // ENet caps this at 4095
    size_t maxRooms = 1000;
    uint8_t maxPlayersPerRoom = 16;
    size_t maxMessageSize = 4096;         // bytes of one client message
    uint32_t maxMessagesPerSecond = 600;  // per client, with twice that as burst
    size_t maxNicknameLength = 32;
    size_t maxRoomNameLength = 64;
    uint32_t maxProperties = 32;  // per player and per room
    size_t maxPropertyKeyLength = 32;
    size_t maxStringValueLength = 256;
    uint32_t maxRpcArguments = 32;
    size_t maxCachedEventsPerRoom = 1024;        // buffered calls plus live objects
    size_t maxCachedBytesPerPlayer = 16 * 1024;  // of those, what one player's calls and objects take
    size_t maxCachedBytesPerRoom = 256 * 1024;   // and all of a room's: what a joiner is sent
    double handshakeTimeoutSeconds = 5.0;
    // A player whose connection times out while its room plays a level keeps its place this long.
    double rejoinGraceSeconds = 60.0;
    // Pending connections, silent peers, fragments; its message size follows maxMessageSize.
    ConnectionGuardSettings guard;
    // What is due to a client is held and sent as one packet per channel (a batch), so a client
    // gets one datagram per flush instead of one per message. After a flush the next one waits
    // flushMs; under load longer, up to maxFlushMs, so that the service is busy at most 85% of the
    // time. A message after a quiet spell goes out at once.
    double flushMs = 1.0;
    double maxFlushMs = 15.0;
    // Kernel socket buffers: one socket takes every client's traffic, so a short stall must not
    // overflow it (the kernel caps this at net.core.rmem_max / wmem_max).
    int socketBufferBytes = 4 << 20;

    // A cluster: with a directory the service registers itself and its rooms there, lists every
    // process's rooms, and hands a client the address of the process that holds its room.
    std::string directoryUrl;        // "redis://HOST:PORT"; empty: the service runs alone
    std::string advertiseHost;       // the address other processes send clients to; empty: the bind address
    uint16_t advertiseChatPort = 0;  // the chat service beside this one, for the directory entry
    double directoryTtlSeconds = 3.0;
};

class Directory;
struct DirectoryLocalState;

// The room service: lobby with live room lists, rooms with properties, a master client, remote
// calls (buffered ones kept for late joiners), networked objects with owner-only streams,
// synchronised level loading and a shared clock. Single-threaded: call Service() in a loop.
class RoomService {
public:
    struct Stats {
        size_t clients = 0;
        size_t rooms = 0;
        uint64_t messagesIn = 0;
        uint64_t streamsRelayed = 0;  // one per receiving peer
        uint64_t streamsDropped = 0;  // from a peer that does not own the object
        uint64_t violations = 0;      // senders dropped for malformed or over-limit traffic
        uint64_t packetsSent = 0;     // ENet packets handed to ENet, single messages or batches
        uint64_t flushes = 0;         // ticks that sent something
        double flushIntervalMs = 0;   // the current one, stretched under load
    };

    explicit RoomService(RoomServiceSettings settings, LogSink log = StderrLogSink());
    ~RoomService();
    RoomService(const RoomService&) = delete;
    RoomService& operator=(const RoomService&) = delete;

    // Binds the host. On failure returns false and says why.
    bool Start(std::string* error = nullptr);
    // The bound port (the chosen one when settings.port was 0).
    uint16_t Port() const { return port_; }
    // Waits up to timeoutMs for the next tick; a tick handles everything that arrived, then flushes.
    void Service(uint32_t timeoutMs = 0);
    // Tells every client the service is going away and flushes; the destructor does it too.
    void Shutdown();

    double Now() const;
    const Stats& GetStats() const { return stats_; }
    const ConnectionGuard::Stats& Guard() const { return guard_.GetStats(); }
    const RoomServiceSettings& Settings() const { return settings_; }

private:
    struct Room;

    // What one channel holds for a client until the next flush.
    struct Outbox {
        ByteWriter batch;
        uint32_t count = 0;
        size_t first = 0;  // where the first message starts, for sending it alone
    };

    struct Client {
        uint32_t id = 0;
        ENetPeer* peer = nullptr;
        std::string address;
        bool welcomed = false;
        bool closing = false;  // dropped; waiting for ENet to finish the disconnect
        double connectedAt = 0;
        std::string nickname;
        bool inLobby = false;
        Room* room = nullptr;
        int32_t actor = 0;
        Properties properties;
        TokenBucket bucket;
        std::string chatPass;  // while in a room; a secret, never logged
        Outbox out[2];         // by channel: reliable, unreliable
        bool queued = false;   // listed in dirty_
        std::string rejoinToken;  // while in a room; a secret, never logged
        bool timedOut = false;    // its connection fell silent, as opposed to a goodbye
    };

    // The place of a player whose connection dropped mid-match: its actor number, objects and
    // buffered calls stay in the room until it comes back or the grace period ends.
    struct AwayPlayer {
        std::string nickname;
        Properties properties;
        std::string token;
        double until = 0;
        uint64_t seenCache = 0;  // cache sequence the player had seen when it dropped
    };

    struct CachedEvent {
        int32_t sender = 0;
        int32_t viewId = 0;
        bool isInstantiate = false;
        std::vector<uint8_t> packet;
        uint64_t sequence = 0;
    };

    struct Room {
        std::string name;
        uint64_t sequence = 0;
        RoomOptions options;  // customProperties live here
        int32_t nextActor = 1;
        int32_t master = 0;
        std::map<int32_t, Client*> players;            // by actor number
        std::unordered_map<int32_t, int32_t> objects;  // view id -> owner actor
        std::vector<CachedEvent> cache;                // in send order, replayed to joiners
        size_t cacheBytes = 0;
        std::unordered_map<int32_t, size_t> cacheBytesBy;  // by sender actor
        int32_t loadedLevel = -1;
        std::map<int32_t, AwayPlayer> away;  // by actor number
        uint64_t nextCacheSequence = 1;
    };

    void HandleConnect(ENetPeer* peer);
    void HandleDisconnect(ENetPeer* peer);
    void HandleReceive(ENetPeer* peer, ENetPacket* packet, uint8_t channel);
    bool Dispatch(Client& c, RoomMsg type, ByteReader& r, std::span<const uint8_t> packet, bool reliable);

    void OnHello(Client& c, const msg::Hello& m);
    void OnJoinLobby(Client& c);
    void OnLeaveLobby(Client& c);
    void OnCreateRoom(Client& c, msg::CreateRoom& m);
    void OnJoinRoom(Client& c, msg::JoinRoom& m);
    void OnJoinRandomRoom(Client& c, msg::JoinRandomRoom& m);
    void OnSetNickname(Client& c, const msg::SetNickname& m);
    bool OnSetPlayerProps(Client& c, const msg::SetPlayerProps& m);
    bool OnSetRoomProps(Client& c, const msg::SetRoomProps& m);
    void OnSetMaster(Client& c, const msg::SetMaster& m);
    void OnKick(Client& c, const msg::KickPlayer& m);
    bool OnRpc(Client& c, msg::Rpc& m);
    bool OnInstantiate(Client& c, msg::Instantiate& m);
    void OnDestroy(Client& c, const msg::Destroy& m);
    void OnStream(Client& c, std::span<const uint8_t> packet, bool reliable);
    void OnLoadLevel(Client& c, const msg::LoadLevel& m);

    void EnterRoom(Client& c, Room& room, Properties playerProps, bool created);
    void LeaveRoom(Client& c, LeaveReason reason, bool notify);
    void ReleasePlace(Room& room, int32_t actor);
    bool HoldPlace(Client& c);
    void OnRejoinRoom(Client& c, const msg::RejoinRoom& m);
    void ExpireAwayPlayers();
    void SendJoined(Client& c, Room& room, bool created, bool rejoined, uint64_t replayFrom = 0);
    void RemoveObject(Room& room, int32_t viewId);
    // Empty when `actor` may add `bytes` to the room's cache, else why not.
    std::string CacheRefusal(const Room& room, int32_t actor, size_t bytes) const;
    void Cache(Room& room, CachedEvent event);
    void Uncache(Room& room, const std::function<bool(const CachedEvent&)>& which);
    void SetMaster(Room& room, int32_t actor);
    void Drop(Client& c, DisconnectReason reason, const std::string& detail);
    void Fail(Client& c, RoomMsg op, ErrorCode code, const std::string& message);

    // Queue a message for the next flush; Release hands a client's outbox to ENet now.
    void Send(Client& c, std::span<const uint8_t> bytes, bool reliable = true);
    void Release(Client& c, bool reliable);
    void ReleaseAll(Client& c);
    bool WaitForTick(uint32_t timeoutMs);
    void ScheduleNextTick(double start, double work);
    void Receive();
    bool SocketReadable() const;
    void DispatchEvents(ENetEvent& event, int rc);
    bool Flush();  // false when nothing was due
    void SendToRoom(Room& room, std::span<const uint8_t> bytes, int32_t exceptActor, bool reliable = true);
    RoomInfo ListingOf(const Room& room) const;
    void MarkListed(const Room& room);
    void FlushLobbyUpdates();
    void CheckHandshakes();
    void DropGuarded();
    void Log(const std::string& line);

    // The cluster (RoomServiceCluster.cpp); all of them do nothing without a directory.
    bool StartDirectory(std::string* error);
    void ServiceDirectory();
    void LeaveDirectory();
    DirectoryLocalState DirectoryState() const;
    void NoteListingChanged(const std::string& name);
    void MergeRemoteRooms();
    void AppendRemoteRooms(msg::RoomListUpdate& list) const;
    bool PlaceElsewhere(Client& c, const msg::CreateRoom& m);
    bool ClaimRoomName(Client& c, const std::string& name);
    std::string ClusterRoomName();
    bool RedirectJoin(Client& c, const std::string& name);
    void JoinFullestInCluster(Client& c, msg::JoinRandomRoom& m);
    void ShareChatPass(const Client& c);
    void WithdrawChatPass(const std::string& pass);
    void Redirect(Client& c, const std::string& host, uint16_t port, RoomMsg op, const std::string& room);

    RoomServiceSettings settings_;
    LogSink log_;
    ValueLimits limits_;
    ENetHost* host_ = nullptr;
    uint16_t port_ = 0;
    bool stopped_ = false;
    uint64_t startTicks_ = 0;
    uint32_t nextClientId_ = 1;
    uint64_t nextRoomSequence_ = 1;
    double lastHandshakeCheck_ = 0;
    ConnectionGuard guard_;

    std::unordered_map<uint32_t, std::unique_ptr<Client>> clients_;
    std::map<std::string, std::unique_ptr<Room>> rooms_;
    std::set<Client*> lobby_;
    std::map<std::string, RoomInfo> pendingListings_;  // room list changes not yet sent
    ByteWriter streamScratch_;
    std::vector<uint32_t> dirty_;  // ids of clients with something queued
    double nextTickAt_ = 0;
    double tickWork_ = 0;  // seconds, a moving average
    Stats stats_;

    std::unique_ptr<Directory> directory_;
    std::set<std::string> directoryDirty_;          // own rooms whose listing changed
    std::map<std::string, RoomInfo> remoteListed_;  // other processes' rooms as the lobby was told
};

}  // namespace gx
