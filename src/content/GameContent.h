#pragma once

#include <string>

namespace gx {
class Engine;
}

namespace gx::content {

struct GameOptions {
    std::string serverOverride;  // HOST:PORT from the command line; empty = the settings' address
    std::string chatServerOverride;  // the same for the chat service
};

// Registers the four scenes, the prefabs and the synthesised clips. False (with a message on
// stderr) when an option is malformed.
bool RegisterGameContent(Engine& engine, const GameOptions& options = {});
const GameOptions& CurrentOptions();

// Where the room service is: the --server option, else the settings asset.
struct ServerAddress {
    std::string host;
    int port = 0;
};
ServerAddress RoomServerAddress();
ServerAddress ChatServerAddress();

// Splits "host:port"; false for anything else (a port outside 1-65535, an empty host).
bool ParseHostPort(const std::string& text, std::string& host, int& port);

}  // namespace gx::content
