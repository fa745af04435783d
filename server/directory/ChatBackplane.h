#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/LogSink.h"
#include "directory/ClusterRecords.h"
#include "directory/RedisLink.h"

namespace gx {

// Carries chat channels between the chat processes of a cluster over Redis pub/sub: a process
// subscribes to the channels its own clients are in, publishes their lines for the others, and
// keeps each channel's history once, in Redis, written by the process where a line was said.
// It also checks chat passes issued by the room services of other processes.
class ChatBackplane {
public:
    struct Inbound {
        std::string channel;
        cluster::ChatLines lines;
    };

    ChatBackplane(RedisAddress address, std::string selfId, size_t maxHistory, LogSink log,
                  uint32_t timeoutMs = 50);

    const std::string& SelfId() const { return selfId_; }

    // True when a room service of the cluster issued `pass` for this channel's room to `nickname`.
    bool Admits(const std::string& pass, const std::string& channel, const std::string& nickname, double now);

    void Join(const std::string& channel);
    void Leave(const std::string& channel);
    void Publish(const std::string& channel, const std::vector<std::string>& senders,
                 const std::vector<std::string>& messages, double now);
    // The last `count` lines of the channel, oldest first.
    std::vector<cluster::ChatLine> History(const std::string& channel, size_t count, double now);

    // Which of these pass digests Redis still holds (all true when it cannot be asked).
    std::vector<bool> StillIssued(const std::vector<std::string>& digests, double now);

    // Lines the other processes published, and digests of chat passes revoked anywhere.
    void Poll(double now, std::vector<Inbound>& lines, std::vector<std::string>& revoked);

private:
    void Resubscribe();

    std::string selfId_;
    size_t maxHistory_;
    LogSink log_;
    RedisLink commands_;
    RedisLink subscriber_;  // a subscribed connection may send nothing else
    std::set<std::string> joined_;
};

}  // namespace gx
