#pragma once

#include <enet/enet.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/RoomClientListener.h"
#include "platform/net/RoomProtocol.h"

namespace gx {

enum class ClientState : uint8_t {
    Disconnected,
    Connecting,
    Authenticating,
    ConnectedToMaster,
    JoiningLobby,
    JoinedLobby,
    Joining,
    Joined,
    Leaving,
    Disconnecting,
    Reconnecting,  // the connection dropped mid-match; getting the held place back
};

const char* ToString(ClientState state);

struct RoomConnectSettings {
    std::string host = "127.0.0.1";
    uint16_t port = kDefaultRoomPort;
    std::string appId = kDefaultAppId;
    std::string appVersion = kDefaultAppVersion;
    uint32_t connectTimeoutMs = 5000;  // give up on a silent address after this long
    // Once connected, a service that acknowledges nothing this long is gone. It drops a silent
    // player after a second itself, so waiting longer would only keep the player from the news.
    uint32_t silenceTimeoutMs = 5000;
    // How long a connection lost mid-match keeps trying to get back into its room.
    double rejoinSeconds = 60.0;
};

// The room the client is in, as the service last told it.
struct CurrentRoom {
    std::string name;
    bool isOpen = true;
    bool isVisible = true;
    bool cleanupCacheOnLeave = true;
    uint8_t maxPlayers = 0;
    Properties customProperties;
    std::vector<std::string> lobbyProperties;
    int32_t masterActor = 0;
    std::map<int32_t, PlayerInfo> players;  // by actor number, so iteration is join order
    std::map<int32_t, int32_t> objects;     // live networked objects: view id -> owner actor
    int32_t loadedLevel = -1;
    std::string chatPass;    // this player's admission to the room's chat; empty offline
    std::set<int32_t> away;  // players whose connection dropped; their places are held
};

// Client of the room service, engine-independent: call Service() once per frame; callbacks run
// inside it. In offline mode every operation is answered locally, as a room holding only the
// local player, with the same callbacks on the next Service().
class RoomClient {
public:
    RoomClient();
    ~RoomClient();
    RoomClient(const RoomClient&) = delete;
    RoomClient& operator=(const RoomClient&) = delete;

    void AddListener(RoomClientListener* listener);
    void RemoveListener(RoomClientListener* listener);  // safe inside a callback
    // Where the client writes its own diagnostics (nothing by default).
    std::function<void(std::string_view)> log;

    // Connection.
    bool Connect(const RoomConnectSettings& settings, std::string* error = nullptr);
    void Disconnect();
    void Service();
    bool SetOfflineMode(bool offline);  // only while disconnected
    bool OfflineMode() const { return offline_; }
    ClientState State() const { return state_; }
    bool IsConnected() const;
    bool IsConnectedAndReady() const;
    bool InLobby() const { return state_ == ClientState::JoinedLobby; }
    bool InRoom() const { return state_ == ClientState::Joined; }
    bool Reconnecting() const { return state_ == ClientState::Reconnecting; }
    // Stops reading and writing the socket for a while, as a network that went dark (tests).
    void SuspendFor(double seconds) { suspendedUntil_ = LocalTime() + seconds; }
    const ServiceLimits& Limits() const { return limits_; }

    // While paused, received traffic and local deliveries are held (e.g. during a level load).
    void SetMessageQueueRunning(bool running) { queueRunning_ = running; }
    bool MessageQueueRunning() const { return queueRunning_; }
    // Follow the master's level loads.
    bool automaticallySyncScene = false;

    // Local player.
    void SetNickname(const std::string& nickname);
    const std::string& Nickname() const { return nickname_; }
    int32_t LocalActor() const { return localActor_; }
    PlayerInfo LocalPlayer() const;
    const Properties& LocalPlayerProperties() const { return localProperties_; }
    // Merged into the local copy at once; shared with the room when in one.
    void SetLocalPlayerProperties(const Properties& delta);
    void SetPlayerProperties(int32_t actor, const Properties& delta);

    // Lobby.
    void JoinLobby();
    void LeaveLobby();
    const std::map<std::string, RoomInfo>& RoomList() const { return roomList_; }
    int CountOfRooms() const { return static_cast<int>(roomList_.size()); }

    // Rooms.
    void CreateRoom(const std::string& name, const RoomOptions& options);
    void JoinRoom(const std::string& name);
    void JoinRandomRoom(const Properties& expected = {}, uint8_t expectedMaxPlayers = 0);
    void LeaveRoom();
    const CurrentRoom* Room() const { return InRoom() ? &room_ : nullptr; }
    bool IsMasterClient() const;
    std::vector<PlayerInfo> PlayerList() const;  // by actor number
    const PlayerInfo* FindPlayer(int32_t actor) const;
    void SetRoomProperties(const Properties& delta);
    void SetRoomOpen(bool open);
    void SetRoomVisible(bool visible);
    void SetMasterClient(int32_t actor);
    void KickPlayer(int32_t actor);

    // Remote calls, networked objects and streams.
    void Rpc(int32_t viewId, const std::string& method, RpcTarget target, std::vector<NetValue> args = {});
    // Returns the new object's view id (0 when not in a room); the caller creates its own copy.
    int32_t Instantiate(const std::string& prefabPath, const Vec3f& position, const Quatf& rotation,
                        uint8_t group = 0, std::vector<NetValue> data = {});
    void Destroy(int32_t viewId);
    bool IsMine(int32_t viewId) const;
    int32_t OwnerOf(int32_t viewId) const;  // 0 for the room's own objects, -1 when unknown
    void SendStream(int32_t viewId, std::span<const uint8_t> payload, bool reliable);
    // Master only: every client of the room (this one included) gets OnLoadLevel.
    void LoadLevel(int32_t level);

    // Shared clock: the service's time in seconds, estimated from ping round trips.
    double ServerTime() const;
    double RoundTripSeconds() const { return bestRtt_; }

    // For tools that wait on many clients' sockets at once (-1 when there is none).
    int SocketFd() const;
    // Bytes the socket received on this connection, each datagram's UDP and IPv4 headers included.
    uint64_t ReceivedSocketBytes() const;
    uint64_t ReceivedSocketDatagrams() const;

private:
    struct Inbound {
        std::vector<uint8_t> bytes;  // a service message
        bool disconnected = false;   // or the end of the connection
        uint32_t disconnectData = 0;
    };

    double LocalTime() const;
    void PollHost();
    void Receive(std::span<const uint8_t> packet);
    void Dispatch(const Inbound& in);
    void HandleMessage(std::span<const uint8_t> bytes);
    void HandleDisconnected(uint32_t data);
    void TakeRoomState(const msg::JoinedRoom& m);
    void HandleJoinedRoom(const msg::JoinedRoom& m);
    void HandleLeftRoom(LeaveReason reason);
    bool Rejoin(DisconnectReason reason, const std::string& message);
    void HandleRejoined(const msg::JoinedRoom& m);
    void GiveUpRejoin(const std::string& why);
    void HandleFailure(const msg::OpFailed& m);
    void SendClock();
    template <typename Msg>
    void SendMessage(const Msg& m) {
        SendRaw(EncodeMessage(m), true);
    }
    void SendRaw(std::span<const uint8_t> bytes, bool reliable);
    template <typename Msg>
    void Loopback(const Msg& m) {
        pending_.push_back({EncodeMessage(m), false, 0});
    }
    void LoopbackJoin(const std::string& name, const RoomOptions& options, bool created);
    bool OpenConnection(const std::string& host, uint16_t port, uint32_t timeoutMs, std::string* error);
    void FollowRedirect(const msg::Redirect& m);
    void ResumeAfterHop();
    void FailRequest(ErrorCode code, const std::string& message);
    bool ReturnHome(DisconnectReason reason);
    void ResumeAtHome();
    bool BeginJoin();
    void Fault(const std::string& message);
    void ResetConnection();
    void Log(const std::string& line);

    template <typename Fn>
    void Notify(Fn&& fn);

    std::vector<RoomClientListener*> listeners_;
    int notifyDepth_ = 0;

    bool offline_ = false;
    ClientState state_ = ClientState::Disconnected;
    bool queueRunning_ = true;
    ENetHost* host_ = nullptr;
    ENetPeer* peer_ = nullptr;
    RoomConnectSettings settings_;
    ServiceLimits limits_;
    DisconnectReason refusedReason_ = DisconnectReason::None;
    std::string refusedMessage_;
    std::deque<Inbound> pending_;
    std::vector<std::span<const uint8_t>> batched_;  // scratch for splitting a batch

    std::string nickname_;
    int32_t localActor_ = 0;
    Properties localProperties_;
    std::map<std::string, RoomInfo> roomList_;
    CurrentRoom room_;
    bool joinedFromLobby_ = false;  // a failed join leaves the client in the lobby

    // A join handed to another process of the cluster, followed without the listeners seeing the
    // change of connection: they hear the join's answer as from the first process.
    struct Hop {
        bool connecting = false;                // from the redirect to the new process's welcome
        RoomMsg requested = RoomMsg::JoinRoom;  // what the game asked for
        RoomMsg resend = RoomMsg::JoinRoom;     // what is asked of the new process
        std::string roomName;
        RoomOptions options;  // of a room to create
        int followed = 0;     // redirects followed for this request
    };
    Hop hop_;
    bool swallowLobby_ = false;  // the lobby re-joined on the new process is not news
    RoomConnectSettings home_;   // where the client first connected: back there if the room's process dies
    bool returning_ = false;     // reconnecting to home_
    bool returningFromRoom_ = false;
    bool returningFromLobby_ = false;
    std::string joinFailure_;  // a hand-off that could not be followed, told once back home
    int32_t nextViewSlot_ = 1;

    // A place held by the service after this client's connection dropped mid-match.
    struct Rejoining {
        bool active = false;
        double until = 0;
        std::string roomName;
        int32_t actor = 0;
    };
    Rejoining rejoin_;
    std::string rejoinToken_;  // from the last join; a secret, never logged
    double suspendedUntil_ = 0;

    uint64_t startTicks_ = 0;
    double clockOffset_ = 0;
    double bestRtt_ = 0;
    bool clockSynced_ = false;
    int pingsSent_ = 0;
    double nextPingAt_ = 0;
    std::vector<std::pair<double, double>> clockSamples_;  // (rtt, offset)
};

}  // namespace gx
