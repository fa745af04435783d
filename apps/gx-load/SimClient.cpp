#include "SimClient.h"

#include <chrono>
#include <cstring>

#include "GameStreams.h"
#include "platform/net/EnetUtil.h"
#include "platform/network/StreamSchedule.h"

namespace gx {

uint64_t NowNanos() { return SteadyNanos(); }

double LatencyHistogram::PercentileMs(double p) const {
    if (total == 0) return 0;
    auto target = static_cast<uint64_t>(p * static_cast<double>(total));
    uint64_t seen = 0;
    for (size_t i = 0; i < kBuckets; ++i) {
        seen += counts[i];
        if (seen > target) return (static_cast<double>(i) + 0.5) * 0.01;
    }
    return static_cast<double>(kBuckets) * 0.01;
}

void SimClient::Measure(std::span<const uint8_t> payload) {
    if (payload.size() < sizeof(uint64_t)) return;
    uint64_t sent = 0;
    std::memcpy(&sent, payload.data(), sizeof sent);
    if (sent < recordFrom || sent >= recordUntil) return;
    received++;
    latency->Add(static_cast<double>(NowNanos() - sent) * 1e-9);
}

namespace {

class RoomSim final : public SimClient, RoomClientListener {
public:
    RoomSim(int index, int group, bool creator, std::shared_ptr<std::atomic<bool>> roomReady,
            bool gameStreams)
        : group_(group), creator_(creator), roomReady_(std::move(roomReady)) {
        client_.SetNickname("load" + std::to_string(index));
        client_.AddListener(this);
        if (gameStreams) game_ = std::make_unique<GameStreams>(index, creator);
        // Each player's frames fall at their own phase, as on separate phones.
        nextFrame_ = NowNanos() + kFrameNanos * static_cast<uint64_t>(index % 16) / 16;
    }

    bool Start(const std::string& host, uint16_t port) override {
        RoomConnectSettings s;
        s.host = host;
        s.port = port;
        return client_.Connect(s);
    }
    bool Ready() const override { return viewId_ != 0 && client_.InRoom(); }
    bool Alive() const override { return client_.IsConnectedAndReady(); }
    void SendState(std::span<const uint8_t> payload) override {
        if (Ready()) client_.SendStream(viewId_, payload, false);
    }
    int Fd() const override { return client_.SocketFd(); }
    int StreamGame() override {
        // The game streams from its frame, so its sends fall on the first frame after a tick.
        if (!game_ || !Ready() || NowNanos() < nextFrame_) return 0;
        do {
            nextFrame_ += kFrameNanos;
        } while (nextFrame_ <= NowNanos());
        auto due = game_->Tick(client_.ServerTime() + beatOffset_, viewId_);
        for (const auto& [view, frame] : due) client_.SendStream(view, frame, false);
        if (!due.empty()) client_.Service();  // out now, as the game's frame would
        return static_cast<int>(due.size());
    }
    Received SocketReceived() const override {
        Received r = streams_;
        r.bytes = client_.ReceivedSocketBytes();
        r.datagrams = client_.ReceivedSocketDatagrams();
        return r;
    }
    void Stop() override {
        client_.Disconnect();
        client_.Service();
    }

    void Service() override {
        // Joiners wait for their group's creator, and retry while the room is still being made.
        if (wantJoin_ && roomReady_->load() && NowNanos() >= retryAt_) {
            wantJoin_ = false;
            client_.JoinRoom(RoomName());
        }
        client_.Service();
    }

private:
    std::string RoomName() const { return LoadRoomName(group_); }

    void OnConnectedToMaster() override {
        if (client_.InRoom()) return;
        if (creator_) {
            RoomOptions o;
            o.maxPlayers = 0;
            o.customProperties = {{"room_game_mode", std::string("free")}};
            o.lobbyProperties = {"room_game_mode"};
            client_.CreateRoom(RoomName(), o);
        } else {
            wantJoin_ = true;
        }
    }
    void OnJoinedRoom() override {
        if (creator_) roomReady_->store(true);
        viewId_ = client_.Instantiate("Player Cars/Load", {}, {});
    }
    void OnJoinRoomFailed(ErrorCode, const std::string&) override {
        wantJoin_ = true;
        retryAt_ = NowNanos() + 50'000'000;
    }
    void OnStream(int32_t, int32_t view, std::span<const uint8_t> payload) override {
        if (!game_) return Measure(payload);
        const bool traffic = view < kViewIdsPerActor;
        (traffic ? streams_.trafficStreams : streams_.carStreams)++;
        (traffic ? streams_.trafficPayload : streams_.carPayload) += payload.size();
        // Game frames carry no send time: counted by when they arrive.
        if (const uint64_t t = NowNanos(); t >= recordFrom && t < recordUntil) received++;
    }

    RoomClient client_;
    int group_;
    bool creator_;
    // The room's phase of the send beat, in seconds of the shared clock, as the game's ticks fall.
    double beatOffset_ = RoomBeatPhase(LoadRoomName(group_)) / GameStreams::kSendRate;
    std::shared_ptr<std::atomic<bool>> roomReady_;
    bool wantJoin_ = false;
    uint64_t retryAt_ = 0;
    int32_t viewId_ = 0;
    static constexpr uint64_t kFrameNanos = 1'000'000'000 / 60;
    std::unique_ptr<GameStreams> game_;
    uint64_t nextFrame_ = 0;
    Received streams_;
};

class BareSim final : public SimClient {
public:
    explicit BareSim(int group) : group_(group) {}
    ~BareSim() override {
        if (host_ != nullptr) enet_host_destroy(host_);
    }
    bool Start(const std::string& host, uint16_t port) override {
        EnsureEnetInitialized();
        host_ = enet_host_create(nullptr, 1, 2, 0, 0);
        ENetAddress a{};
        if (host_ == nullptr || !ResolveAddress(host, port, a, nullptr)) return false;
        peer_ = enet_host_connect(host_, &a, 2, static_cast<uint32_t>(group_));
        return peer_ != nullptr;
    }
    bool Ready() const override { return connected_; }
    bool Alive() const override { return connected_; }
    void SendState(std::span<const uint8_t> payload) override {
        if (connected_) SendBytes(peer_, payload, false);
    }
    int Fd() const override { return host_ != nullptr ? static_cast<int>(host_->socket) : -1; }
    void Stop() override {
        if (connected_) enet_peer_disconnect_now(peer_, 0);
        connected_ = false;
    }
    void Service() override {
        ENetEvent e;
        while (host_ != nullptr && enet_host_service(host_, &e, 0) > 0) {
            if (e.type == ENET_EVENT_TYPE_CONNECT) {
                connected_ = true;
                KeepThrottleOpen(peer_);
            }
            if (e.type == ENET_EVENT_TYPE_DISCONNECT) connected_ = false;
            if (e.type == ENET_EVENT_TYPE_RECEIVE) {
                Measure({e.packet->data, e.packet->dataLength});
                enet_packet_destroy(e.packet);
            }
        }
        if (host_ != nullptr) enet_host_flush(host_);
    }

private:
    int group_;
    ENetHost* host_ = nullptr;
    ENetPeer* peer_ = nullptr;
    bool connected_ = false;
};

}  // namespace

std::unique_ptr<SimClient> MakeRoomSim(int index, int groupIndex, bool creator,
                                       std::shared_ptr<std::atomic<bool>> roomReady, bool gameStreams) {
    return std::make_unique<RoomSim>(index, groupIndex, creator, std::move(roomReady), gameStreams);
}

std::unique_ptr<SimClient> MakeBareSim(int groupIndex) { return std::make_unique<BareSim>(groupIndex); }

std::string LoadRoomName(int groupIndex) { return "load-" + std::to_string(groupIndex); }

}  // namespace gx
