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

bool ParseHostPort(const std::string& text, std::string& host, int& port) {
    auto colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 >= text.size()) return false;
    std::string portText = text.substr(colon + 1);
    if (portText.size() > 5 || portText.find_first_not_of("0123456789") != std::string::npos) return false;
    int p = std::stoi(portText);
    if (p < 1 || p > 65535) return false;
    host = text.substr(0, colon);
    port = p;
    return true;
}

bool RegisterGameContent(Engine& engine, const GameOptions& options) {
    if (!options.serverOverride.empty()) {
        std::string host;
        int port = 0;
        if (!ParseHostPort(options.serverOverride, host, port)) {
            std::fprintf(stderr, "gx-game: --server wants HOST:PORT, got \"%s\"\n",
                         options.serverOverride.c_str());
            return false;
        }
    }
    gOptions = options;
    RegisterScenes(engine);
    RegisterSynthesizedClips();
    SynthesizedClips::InstallVehicleClips();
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
