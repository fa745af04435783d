#pragma once

#include <mutex>
#include <string>
#include <unordered_map>

namespace gx {

// Who may talk in a room's chat. The room service issues each player a random pass on joining a
// room (sent to that player alone) and revokes it when the player leaves, is kicked or drops; the
// chat service lets a connection into "<room> Chat" only with a live pass for that room held under
// the connection's name. The two services run on different threads, hence the lock. Passes are
// secrets: never log them.
class ChatPasses {
public:
    static constexpr const char* kChannelSuffix = " Chat";

    // 128 random bits as 32 hexadecimal digits.
    std::string Issue(const std::string& room, const std::string& nickname);
    void Rename(const std::string& pass, const std::string& nickname);
    void Revoke(const std::string& pass);
    bool Admits(const std::string& pass, const std::string& channel, const std::string& nickname) const;
    size_t Live() const;

private:
    struct Holder {
        std::string room;
        std::string nickname;
    };
    mutable std::mutex mutex_;
    std::unordered_map<std::string, Holder> passes_;
};

}  // namespace gx
