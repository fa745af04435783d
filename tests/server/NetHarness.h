#pragma once

#include <arpa/inet.h>
#include <enet/enet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/net/EnetUtil.h"
#include "platform/net/RoomClient.h"
#include "room/RoomService.h"

namespace gx::test {

// A UDP port on loopback that was free a moment ago: nothing answers there, and a program under
// test that cannot report its own port can be given it.
inline uint16_t FreeUdpPort() {
    EnsureEnetInitialized();
    ENetSocket s = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
    ENetAddress a{};
    enet_address_set_host_ip(&a, "127.0.0.1");
    a.port = 0;
    enet_socket_bind(s, &a);
    enet_socket_get_address(s, &a);
    enet_socket_destroy(s);
    return a.port;
}

// Records what a client's listener heard, as short lines ("joined", "rpc:Spawned:1001") and data.
struct RecordingListener : RoomClientListener {
    // Lines stand in callback order, so a test can check sequence as well as presence.
    // Instantiate, destroy, stream and level callbacks add no line and have to be checked through
    // their own vectors.
    std::vector<std::string> lines;
    std::vector<RoomInfo> lastList;
    std::vector<msg::RpcEvent> rpcs;
    std::vector<msg::InstantiateEvent> instantiated;
    std::vector<int32_t> destroyed;
    std::vector<std::vector<uint8_t>> streams;
    std::vector<int32_t> levels;
    DisconnectReason disconnectReason = DisconnectReason::None;
    std::string disconnectMessage;
    ErrorCode lastError = ErrorCode::Ok;

    // Compares whole lines, so "master" (connected to the master) is not matched by "master:Bravo"
    // (a switch of master client).
    bool Heard(const std::string& line) const {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    int Count(const std::string& line) const {
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }

    void OnConnectedToMaster() override { lines.push_back("master"); }
    void OnDisconnected(DisconnectReason r, const std::string& m) override {
        disconnectReason = r;
        disconnectMessage = m;
        lines.push_back("disconnected");
    }
    void OnJoinedLobby() override { lines.push_back("lobby"); }
    void OnRoomListUpdate(const std::vector<RoomInfo>& rooms) override {
        lastList = rooms;
        lines.push_back("list");
    }
    void OnCreatedRoom() override { lines.push_back("created"); }
    void OnCreateRoomFailed(ErrorCode c, const std::string&) override { Failed("create-failed", c); }
    void OnJoinedRoom() override { lines.push_back("joined"); }
    void OnJoinRoomFailed(ErrorCode c, const std::string&) override { Failed("join-failed", c); }
    void OnJoinRandomFailed(ErrorCode c, const std::string&) override { Failed("random-failed", c); }
    void OnOperationFailed(RoomMsg, ErrorCode c, const std::string&) override { Failed("op-failed", c); }
    void OnLeftRoom(LeaveReason r) override {
        lines.push_back(r == LeaveReason::Kicked ? "kicked" : r == LeaveReason::ServerLost ? "lost" : "left");
    }
    void OnPlayerEnteredRoom(const PlayerInfo& p) override { lines.push_back("entered:" + p.nickname); }
    void OnPlayerLeftRoom(const PlayerInfo& p) override { lines.push_back("gone:" + p.nickname); }
    void OnMasterClientSwitched(const PlayerInfo& p) override { lines.push_back("master:" + p.nickname); }
    void OnPlayerAway(const PlayerInfo& p) override { lines.push_back("away:" + p.nickname); }
    void OnPlayerReturned(const PlayerInfo& p) override { lines.push_back("back:" + p.nickname); }
    void OnReconnecting() override { lines.push_back("reconnecting"); }
    void OnRejoinedRoom() override { lines.push_back("rejoined"); }
    void OnPlayerPropertiesUpdate(const PlayerInfo& p, const Properties&) override {
        lines.push_back("props:" + p.nickname);
    }
    void OnRoomPropertiesUpdate(const Properties&) override { lines.push_back("room-props"); }
    void OnRpc(const msg::RpcEvent& e) override {
        rpcs.push_back(e);
        lines.push_back("rpc:" + e.method);
    }
    void OnInstantiate(const msg::InstantiateEvent& e) override { instantiated.push_back(e); }
    void OnDestroy(int32_t viewId) override { destroyed.push_back(viewId); }
    void OnStream(int32_t, int32_t, std::span<const uint8_t> payload) override {
        streams.emplace_back(payload.begin(), payload.end());
    }
    void OnLoadLevel(int32_t level) override { levels.push_back(level); }

private:
    // The next failure overwrites lastError, while lines keeps an entry for each one.
    void Failed(const char* what, ErrorCode c) {
        lastError = c;
        lines.push_back(what);
    }
};

struct TestClient {
    RoomClient client;
    RecordingListener heard;
    bool paused = false;  // not serviced at all, as a game whose network went dark
    TestClient() { client.AddListener(&heard); }
};

// A bare ENet peer for sending what a well-behaved client never would.
struct RawPeer {
    ENetHost* host = nullptr;
    ENetPeer* peer = nullptr;
    bool connected = false;
    bool disconnected = false;
    bool paused = false;  // neither sends nor receives, as a peer that stopped mid-way
    uint32_t disconnectData = 0;
    std::vector<std::vector<uint8_t>> received;

    // Only begins the connection. The handshake needs Service() calls on both ends, after which
    // `connected` turns true.
    explicit RawPeer(uint16_t port) {
        EnsureEnetInitialized();
        host = enet_host_create(nullptr, 1, kRoomChannelCount, 0, 0);
        ENetAddress a{};
        enet_address_set_host_ip(&a, "127.0.0.1");
        a.port = port;
        peer = enet_host_connect(host, &a, kRoomChannelCount, 0);
    }
    ~RawPeer() {
        // ENet has already reset a peer whose disconnect event was delivered. Otherwise the reset
        // drops it without telling the other side, which just sees silence.
        if (peer != nullptr && !disconnected) enet_peer_reset(peer);
        enet_host_destroy(host);
    }
    void Service() {
        if (paused) return;
        ENetEvent e;
        // A timeout of 0 takes what is already there without waiting, so one pass over many peers
        // stays short.
        while (!disconnected && enet_host_service(host, &e, 0) > 0) {
            if (e.type == ENET_EVENT_TYPE_CONNECT) connected = true;
            if (e.type == ENET_EVENT_TYPE_RECEIVE) {
                // The bytes are copied out first because destroying the packet frees them.
                received.emplace_back(e.packet->data, e.packet->data + e.packet->dataLength);
                enet_packet_destroy(e.packet);
            }
            if (e.type == ENET_EVENT_TYPE_DISCONNECT) {
                disconnected = true;
                // The number the other side gave when it disconnected; tests compare it with a
                // DisconnectReason.
                disconnectData = e.data;
            }
        }
        if (!disconnected) enet_host_flush(host);
    }
    void Send(const std::vector<uint8_t>& bytes, bool reliable = true) { SendBytes(peer, bytes, reliable); }
    // Call it once `connected` is set, as ENet takes no packet for a peer still in its handshake.
    void Hello(const std::string& nickname = "raw") {
        msg::Hello h;
        h.appId = kDefaultAppId;
        h.appVersion = kDefaultAppVersion;
        h.nickname = nickname;
        Send(EncodeMessage(h));
    }
};

// A UDP relay in front of the service that loses a share of the datagrams in each direction.
class LossyLink {
public:
    // The fixed default seed gives the same run of random draws each time; which datagram meets
    // which draw still depends on arrival order.
    LossyLink(uint16_t servicePort, double loss, unsigned seed = 7) : loss_(loss), random_(seed) {
        service_ = Loopback(servicePort);
        front_ = Bound();
        sockaddr_in a{};
        socklen_t n = sizeof a;
        // The front socket was bound to port 0, so the port the system picked has to be read back.
        // Clients connect to this port instead of the service's.
        getsockname(front_, reinterpret_cast<sockaddr*>(&a), &n);
        port_ = ntohs(a.sin_port);
    }
    ~LossyLink() {
        close(front_);
        for (auto& [key, back] : backs_) close(back.socket);
    }
    uint16_t Port() const { return port_; }

    // Carries waiting datagrams both ways. Each client gets its own back socket, so the service
    // sees a separate source port per client, and the socket a reply arrives on tells which client
    // it belongs to.
    void Pump() {
        uint8_t buffer[4096];
        sockaddr_in from{};
        socklen_t n = sizeof from;
        ssize_t got;
        while ((got = recvfrom(front_, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &n)) >
               0) {
            Back& back = BackFor(from);
            if (!Lost())
                sendto(back.socket, buffer, got, 0, reinterpret_cast<const sockaddr*>(&service_),
                       sizeof service_);
            // recvfrom overwrites n with the length of the address it stored, so it is set back to
            // the full size before the next call.
            n = sizeof from;
        }
        for (auto& [key, back] : backs_) {
            while ((got = recv(back.socket, buffer, sizeof buffer, 0)) > 0) {
                if (!Lost())
                    sendto(front_, buffer, got, 0, reinterpret_cast<const sockaddr*>(&back.client),
                           sizeof back.client);
            }
        }
    }

private:
    struct Back {
        int socket = -1;
        sockaddr_in client{};
    };
    static sockaddr_in Loopback(uint16_t port) {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return a;
    }
    // Port 0 lets the system choose. The socket is nonblocking, so the read loops in Pump() end
    // when nothing is waiting instead of hanging.
    static int Bound() {
        int s = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
        sockaddr_in a = Loopback(0);
        bind(s, reinterpret_cast<const sockaddr*>(&a), sizeof a);
        return s;
    }
    Back& BackFor(const sockaddr_in& client) {
        // The address is widened to 64 bits before the shift, as 32 bits would lose its upper
        // half. The port fills the low 16 bits. Both stay in network order, which is fine for a
        // key that is merely compared.
        const uint64_t key = (uint64_t{client.sin_addr.s_addr} << 16) | client.sin_port;
        auto it = backs_.find(key);
        if (it == backs_.end()) it = backs_.emplace(key, Back{Bound(), client}).first;
        return it->second;
    }
    // The draw lies in [0, 1), so a loss of 0 drops nothing and 0.25 drops about one datagram in
    // four, in each direction.
    bool Lost() { return std::uniform_real_distribution<double>(0, 1)(random_) < loss_; }

    double loss_;
    std::mt19937 random_;
    sockaddr_in service_{};
    int front_ = -1;
    uint16_t port_ = 0;
    std::map<uint64_t, Back> backs_;
};

inline RoomServiceSettings TestSettings() {
    RoomServiceSettings s;
    // Port 0 leaves the choice to the system, so tests running side by side do not collide. The
    // real port comes from service.Port().
    s.port = 0;
    return s;
}

// The service and its clients, all polled from the test's thread.
class NetHarness {
public:
    // A failed start does not throw; it is kept in started and startError for the test to assert
    // on.
    explicit NetHarness(RoomServiceSettings settings = TestSettings())
        : service(std::move(settings), [this](std::string_view line) { log.emplace_back(line); }) {
        std::string error;
        started = service.Start(&error);
        startError = error;
    }

    TestClient& AddClient(const std::string& nickname, RoomConnectSettings connect = {}) {
        // Any port the caller put in the settings is replaced by the service's own.
        connect.port = service.Port();
        return AddClientAt(nickname, connect);
    }

    // A client connecting to `connect.port` as given (a relay in front of the service).
    TestClient& AddClientAt(const std::string& nickname, const RoomConnectSettings& connect) {
        auto c = std::make_unique<TestClient>();
        c->client.SetNickname(nickname);
        c->client.Connect(connect);
        // The vector may move its pointers as it grows, but the TestClient objects stay put, so
        // references returned earlier remain valid.
        clients.push_back(std::move(c));
        return *clients.back();
    }

    // Connects and waits until the client is ready on the master.
    TestClient& Connected(const std::string& nickname) {
        TestClient& c = AddClient(nickname);
        // The result of the wait is not passed on, so a test that depends on readiness should
        // assert it itself.
        RunUntil([&] { return c.client.IsConnectedAndReady(); });
        return c;
    }

    void Pump() {
        service.Service(1);
        if (link) link->Pump();
        for (auto& c : clients) {
            if (!c->paused) c->client.Service();
        }
        for (RawPeer* r : raw) r->Service();
        if (link) link->Pump();
    }

    // The condition is checked after each pass, so one that already holds still costs a pass, and
    // a timeout of 0 returns false without pumping.
    bool RunUntil(const std::function<bool()>& done, double timeoutSeconds = 3.0) {
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
        while (std::chrono::steady_clock::now() < until) {
            Pump();
            if (done()) return true;
        }
        return false;
    }

    // Runs for a fixed short time, for checks that something does NOT arrive.
    void RunFor(double seconds) {
        RunUntil([] { return false; }, seconds);
    }

    bool LogHas(const std::string& part) const {
        for (const auto& l : log) {
            if (l.find(part) != std::string::npos) return true;
        }
        return false;
    }

    // Declared before service, whose log callback appends here, so it exists first and is
    // destroyed later.
    std::vector<std::string> log;
    RoomService service;
    bool started = false;
    std::string startError;
    std::vector<std::unique_ptr<TestClient>> clients;
    // Not owned. A peer must stay alive for as long as passes are run with it in the list.
    std::vector<RawPeer*> raw;
    LossyLink* link = nullptr;  // when set, pumped with the rest
};

}  // namespace gx::test
