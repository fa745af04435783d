#include "content/GameContent.h"

#include <cstdio>

#include "content/scenes/Scenes.h"
#include "platform/engine/Engine.h"

namespace gx::content {
namespace {
GameOptions gOptions;
}

const GameOptions& CurrentOptions() { return gOptions; }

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
            std::fprintf(stderr, "gx-game: --server wants HOST:PORT, got \"%s\"\n", options.serverOverride.c_str());
            return false;
        }
    }
    gOptions = options;
    RegisterScenes(engine);
    return true;
}

}  // namespace gx::content
