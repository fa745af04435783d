#include "content/GameContent.h"

#include <cstdio>

#include "content/audio/SynthesizedClips.h"
#include "content/missions/ChaseMissions.h"
#include "content/missions/CheckpointRuns.h"
#include "content/missions/ParkingMissions.h"
#include "content/scenes/Scenes.h"
#include "content/ui/IconSprites.h"
#include "content/vehicles/CarTemplates.h"
#include "game/flow/PersistentCarrier.h"
#include "game/profile/GX_Settings.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Platform.h"
#include "platform/network/NetworkSystem.h"

namespace gx::content {
namespace {
GameOptions gOptions;
}

const GameOptions& CurrentOptions() { return gOptions; }

ServerAddress RoomServerAddress() {
    ServerAddress a{"127.0.0.1", 7777};
    std::string text = gOptions.serverOverride;
    if (text.empty()) {
        if (auto settings = GX_Settings::Instance()) text = settings->roomServer;
    }
    std::string host;
    int port = 0;
    if (ParseHostPort(text, host, port)) a = {host, port};
    return a;
}

// The chat service: --chat-server, else beside the --server room service on the next port (where
// gx-server puts it), else the settings.
ServerAddress ChatServerAddress() {
    std::string host;
    int port = 0;
    if (ParseHostPort(gOptions.chatServerOverride, host, port)) return {host, port};
    if (ParseHostPort(gOptions.serverOverride, host, port) && port < 65535) return {host, port + 1};
    if (auto settings = GX_Settings::Instance())
        if (ParseHostPort(settings->chatServer, host, port)) return {host, port};
    return {"127.0.0.1", 7778};
}

bool ParseHostPort(const std::string& text, std::string& host, int& port) {
    auto colon = text.rfind(':');
    // Splitting at the last colon lets the host itself contain colons: "::1:7777" gives "::1" and
    // 7777.
    if (colon == std::string::npos || colon == 0 || colon + 1 >= text.size()) return false;
    std::string portText = text.substr(colon + 1);
    // With at most five digits std::stoi sees 99999 at worst, so it cannot overflow.
    if (portText.size() > 5 || portText.find_first_not_of("0123456789") != std::string::npos) return false;
    int p = std::stoi(portText);
    if (p < 1 || p > 65535) return false;
    host = text.substr(0, colon);
    port = p;
    return true;
}

bool RegisterGameContent(Engine& engine, const GameOptions& options) {
    for (const auto& [flag, value] : {std::pair{"--server", &options.serverOverride},
                                      std::pair{"--chat-server", &options.chatServerOverride}}) {
        std::string host;
        int port = 0;
        if (!value->empty() && !ParseHostPort(*value, host, port)) {
            std::fprintf(stderr, "gx-game: %s wants HOST:PORT, got \"%s\"\n", flag, value->c_str());
            return false;
        }
    }
    gOptions = options;
    RegisterScenes(engine);
    RegisterSynthesizedClips();
    SynthesizedClips::InstallVehicleClips(engine);
    RegisterCarTemplates();
    RegisterIconSprites(engine.platform().sprites());
    RegisterCheckpointRuns();
    RegisterParkingMissions();
    RegisterChaseMissions();
    NetworkSystem& network = engine.System<NetworkSystem>();
    PersistentCarrier::networkLevelLoader = [&network](int sceneIndex) { network.LoadLevel(sceneIndex); };
    return true;
}

}  // namespace gx::content
