#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/LogSink.h"
#include "directory/ClusterRecords.h"
#include "directory/RedisLink.h"

namespace gx {

struct DirectorySettings {
    RedisAddress address;
    double ttlSeconds = 3.0;         // a silent process drops out of every lobby after this
    double refreshSeconds = 0.5;     // how often the other processes' rooms are read
    uint32_t commandTimeoutMs = 50;  // the most one Redis round trip may hold up the service loop
};

// What one process holds, written in full on every heartbeat.
struct DirectoryLocalState {
    cluster::ServerEntry self;
    std::vector<RoomInfo> rooms;
    std::vector<std::pair<std::string, cluster::PassHolder>> passes;  // (pass, holder)
};

// One room service's view of the cluster's shared directory: it registers itself, its rooms,
// their names and its players' chat passes, with expiry, and reads back the other processes'
// entries. Called from the service loop only; a missing Redis leaves the process serving its own
// rooms while it retries.
class Directory {
public:
    struct ListedRoom {
        RoomInfo info;
        std::string server;
    };
    struct Snapshot {
        std::map<std::string, cluster::ServerEntry> servers;  // by id, this process included
        std::map<std::string, ListedRoom> rooms;              // every live process's rooms by name
    };
    using LocalState = DirectoryLocalState;
    enum class Claim { Ok, Taken, Unreachable };

    Directory(DirectorySettings settings, std::string selfId, LogSink log);

    const std::string& SelfId() const { return selfId_; }
    bool Reachable() const { return link_.Connected(); }

    // Reserves a room name across the cluster (and keeps it while the heartbeat renews it).
    Claim ClaimName(const std::string& name, double now);
    // Where a room lives, read from Redis now (so a room made a moment ago is found).
    std::optional<cluster::ServerEntry> Locate(const std::string& name, double now);

    // Queued, written on the next Tick.
    void PutRoom(const RoomInfo& info);
    void RemoveRoom(const std::string& name);
    void PutPass(const std::string& pass, const cluster::PassHolder& holder);
    void RevokePass(const std::string& pass);

    // Writes what is queued, heartbeats and re-reads the others when due. True when the snapshot
    // changed. `state` is asked for only when a heartbeat is due.
    template <typename StateFn>
    bool Tick(double now, StateFn&& state) {
        bool due = now >= nextHeartbeat_;
        if (!link_.Ensure(now)) return DropSnapshot();
        if (link_.TakeReconnected()) due = true;
        if (due) {
            Heartbeat(state());
            nextHeartbeat_ = now + settings_.ttlSeconds / 3;
        } else {
            FlushQueued();
        }
        if (now < nextRefresh_) return false;
        nextRefresh_ = now + settings_.refreshSeconds;
        return Refresh();
    }

    // A clean stop: takes this process, its rooms, their names and its passes out at once rather
    // than at expiry.
    void Withdraw(const LocalState& state);

    const Snapshot& Current() const { return snapshot_; }
    // Counts a player sent to another process until the next read shows the real number, so a
    // burst of new rooms is spread instead of all going to the process that looked idlest.
    void NotePlaced(const std::string& serverId) {
        if (auto it = snapshot_.servers.find(serverId); it != snapshot_.servers.end()) it->second.players++;
    }

private:
    void Heartbeat(const LocalState& state);
    void FlushQueued();
    bool Refresh();
    bool DropSnapshot();
    long long TtlMs() const { return static_cast<long long>(settings_.ttlSeconds * 1000); }

    DirectorySettings settings_;
    std::string selfId_;
    LogSink log_;
    RedisLink link_;
    double nextHeartbeat_ = 0;
    double nextRefresh_ = 0;
    std::map<std::string, std::optional<RoomInfo>> queuedRooms_;  // nullopt: removed
    std::vector<RedisLink::Args> queued_;
    Snapshot snapshot_;
};

}  // namespace gx
