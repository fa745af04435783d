// gx-server: the room service and the chat service on one machine.
#include <CLI/CLI.hpp>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

#include "chat/ChatService.h"
#include "platform/net/RoomClient.h"
#include "room/RoomService.h"

namespace {

std::atomic<bool> gStop{false};

void OnSignal(int) { gStop = true; }

struct ProbeListener : gx::RoomClientListener {
    bool answered = false;
    void OnConnectedToMaster() override { answered = true; }
    // A refusal (another version, say) still means a server is there.
    void OnDisconnected(gx::DisconnectReason reason, const std::string&) override {
        answered = answered ||
                   (reason != gx::DisconnectReason::Timeout && reason != gx::DisconnectReason::ClientRequest);
    }
};

// 0 when a room service answers at host:port within the time, else 1.
int Probe(const std::string& host, uint16_t port, const std::string& appId, const std::string& version) {
    gx::RoomClient client;
    ProbeListener listener;
    client.AddListener(&listener);
    client.SetNickname("probe");
    gx::RoomConnectSettings settings{host, port, appId, version, 300};
    if (!client.Connect(settings)) return 1;
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    while (std::chrono::steady_clock::now() < until && !listener.answered &&
           client.State() != gx::ClientState::Disconnected) {
        client.Service();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    bool answered = listener.answered;
    client.Disconnect();
    client.Service();
    std::printf("%s\n", answered ? "a gx-server answers" : "no gx-server answers");
    return answered ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    gx::RoomServiceSettings room;
    gx::ChatServiceSettings chat;
    bool probe = false;
    uint16_t roomPort = room.port;
    uint16_t chatPort = chat.port;
    std::string bind = room.bindAddress;
    std::string appId = room.appId;
    std::string appVersion = room.appVersion;
    unsigned maxPlayers = room.maxPlayersPerRoom;

    CLI::App app{"gx-server: room and chat services for online play"};
    app.add_option("--bind", bind, "Address to listen on")->capture_default_str();
    app.add_option("--room-port", roomPort, "Room service UDP port")->capture_default_str();
    app.add_option("--chat-port", chatPort, "Chat service UDP port")->capture_default_str();
    app.add_option("--app-id", appId, "Application id clients must present")->capture_default_str();
    app.add_option("--app-version", appVersion, "Application version clients must present")
        ->capture_default_str();
    std::string directory;
    app.add_option(
        "--directory", directory,
        "Join a cluster: the shared directory, redis://HOST:PORT (without it the server runs alone)");
    app.add_option("--advertise", room.advertiseHost,
                   "In a cluster, the address other servers send players to (default: the bind address)");
    app.add_option("--directory-ttl", room.directoryTtlSeconds,
                   "In a cluster, seconds after which a silent server drops out of every lobby")
        ->check(CLI::Range(0.5, 60.0))
        ->capture_default_str();
    app.add_flag("--probe", probe, "Exit 0 if a gx-server already answers on the room port, else 1");
    auto* limits = app.add_option_group("Limits");
    limits->add_option("--max-clients", room.maxClients, "Room connections (at most 4095)")
        ->capture_default_str();
    limits->add_option("--max-rooms", room.maxRooms, "Rooms open at once")->capture_default_str();
    limits->add_option("--max-players", maxPlayers, "Players per room")
        ->check(CLI::Range(1, 255))
        ->capture_default_str();
    limits->add_option("--max-message-size", room.maxMessageSize, "Bytes in one client message")
        ->capture_default_str();
    limits
        ->add_option("--max-messages-per-second", room.maxMessagesPerSecond,
                     "Messages per client per second (twice that as burst); more disconnects")
        ->capture_default_str();
    limits->add_option("--max-nickname", room.maxNicknameLength, "Characters (not bytes) in a nickname")
        ->capture_default_str();
    limits->add_option("--max-room-name", room.maxRoomNameLength, "Characters (not bytes) in a room name")
        ->capture_default_str();
    limits->add_option("--max-properties", room.maxProperties, "Properties per player and per room")
        ->capture_default_str();
    limits
        ->add_option("--max-cached-events", room.maxCachedEventsPerRoom,
                     "Buffered calls and live objects per room")
        ->capture_default_str();
    limits
        ->add_option(
            "--max-cached-bytes-per-player", room.maxCachedBytesPerPlayer,
            "Bytes of buffered calls and live objects one player may leave in a room (more is refused)")
        ->capture_default_str();
    limits
        ->add_option("--max-cached-bytes-per-room", room.maxCachedBytesPerRoom,
                     "Bytes of buffered calls and live objects per room, what a joiner is sent")
        ->capture_default_str();
    limits
        ->add_option("--max-pending-per-address", room.guard.maxPendingPerAddress,
                     "Unfinished connection requests per IP address (more are ignored)")
        ->capture_default_str();
    limits->add_option("--max-pending", room.guard.maxPending, "Unfinished connection requests in all")
        ->capture_default_str();
    limits
        ->add_option("--pending-timeout-ms", room.guard.pendingTimeoutMs,
                     "An unfinished connection request is dropped after this")
        ->capture_default_str();
    limits
        ->add_option("--silence-timeout-ms", room.guard.silenceTimeoutMs,
                     "A player who sends nothing this long is dropped (and a room's master handed over)")
        ->capture_default_str();
    limits
        ->add_option("--flush-ms", room.flushMs,
                     "Shortest time between two sends to a player; what is due in between goes as one packet")
        ->check(CLI::Range(0.0, 1000.0))
        ->capture_default_str();
    limits
        ->add_option("--max-flush-ms", room.maxFlushMs,
                     "Longest time between two sends to a player, the time a loaded server stretches to")
        ->check(CLI::Range(0.0, 1000.0))
        ->capture_default_str();
    limits
        ->add_option("--rejoin-grace", room.rejoinGraceSeconds,
                     "Seconds a player dropped mid-match keeps its place to rejoin (0: never)")
        ->capture_default_str();
    limits->add_option("--chat-max-message", chat.maxMessageLength, "Characters in a chat line")
        ->capture_default_str();
    limits->add_option("--chat-history", chat.defaultHistory, "Chat lines sent on subscribe by default")
        ->capture_default_str();
    limits->add_option("--chat-max-history", chat.maxHistory, "Chat lines a channel keeps")
        ->capture_default_str();
    limits->add_option("--chat-rate", chat.publishesPerSecond, "Chat lines per client per second")
        ->capture_default_str();
    CLI11_PARSE(app, argc, argv);

    if (probe) {
        std::string host = bind == "0.0.0.0" ? "127.0.0.1" : bind;
        return Probe(host, roomPort, appId, appVersion);
    }

    room.bindAddress = chat.bindAddress = bind;
    room.port = roomPort;
    chat.port = chatPort;
    room.appId = chat.appId = appId;
    room.appVersion = chat.appVersion = appVersion;
    room.maxPlayersPerRoom = static_cast<uint8_t>(maxPlayers);
    chat.maxClients = room.maxClients;
    chat.guard = room.guard;  // the message size is each service's own
    // The room service tells the chat service who is in which room.
    room.chatPasses = chat.chatPasses = std::make_shared<gx::ChatPasses>();
    room.directoryUrl = chat.directoryUrl = directory;
    room.advertiseChatPort = chatPort;

    gx::RoomService roomService(room);
    gx::ChatService chatService(chat);
    std::string error;
    if (!roomService.Start(&error) || !chatService.Start(&error)) {
        std::fprintf(stderr, "gx-server: %s\n", error.c_str());
        return 1;
    }

    struct sigaction sa {};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);

    // The two services share nothing, so each gets its own thread and blocks on its own socket.
    std::thread chatThread([&] {
        while (!gStop) chatService.Service(5);
        chatService.Shutdown();
    });
    while (!gStop) roomService.Service(5);
    roomService.Shutdown();
    chatThread.join();
    return 0;
}
