#include "common/ChatPasses.h"

#include "common/RandomSecret.h"

namespace gx {

std::string ChatPasses::Issue(const std::string& room, const std::string& nickname) {
    const std::string pass = RandomSecret();
    std::lock_guard lock(mutex_);
    passes_[pass] = {room, nickname};
    return pass;
}

void ChatPasses::Rename(const std::string& pass, const std::string& nickname) {
    std::lock_guard lock(mutex_);
    if (auto it = passes_.find(pass); it != passes_.end()) it->second.nickname = nickname;
}

void ChatPasses::Revoke(const std::string& pass) {
    std::lock_guard lock(mutex_);
    passes_.erase(pass);
}

bool ChatPasses::Admits(const std::string& pass, const std::string& channel,
                        const std::string& nickname) const {
    if (pass.empty()) return false;
    std::lock_guard lock(mutex_);
    auto it = passes_.find(pass);
    if (it == passes_.end()) return false;
    return it->second.nickname == nickname && channel == it->second.room + kChannelSuffix;
}

size_t ChatPasses::Live() const {
    std::lock_guard lock(mutex_);
    return passes_.size();
}

}  // namespace gx
