#include "directory/Directory.h"

#include "platform/net/NameCheck.h"

namespace gx {

namespace {

// Claims a name for this process or renews its claim; 0 when another process holds it.
constexpr const char* kClaimScript =
    "local v = redis.call('GET', KEYS[1]) "
    "if v == ARGV[1] then redis.call('PEXPIRE', KEYS[1], ARGV[2]) return 1 end "
    "if v then return 0 end "
    "redis.call('SET', KEYS[1], ARGV[1], 'PX', ARGV[2]) return 1";

// Frees a name only when this process still holds it.
constexpr const char* kReleaseScript =
    "if redis.call('GET', KEYS[1]) == ARGV[1] then return redis.call('DEL', KEYS[1]) end return 0";

}  // namespace

Directory::Directory(DirectorySettings settings, std::string selfId, LogSink log)
    : settings_(std::move(settings)),
      selfId_(std::move(selfId)),
      log_(std::move(log)),
      link_(settings_.address, log_, settings_.commandTimeoutMs) {}

Directory::Claim Directory::ClaimName(const std::string& name, double now) {
    if (!link_.Ensure(now)) return Claim::Unreachable;
    auto reply = link_.Command(
        {"EVAL", kClaimScript, "1", cluster::RoomNameKey(name), selfId_, std::to_string(TtlMs())});
    if (!reply) return link_.Connected() ? Claim::Taken : Claim::Unreachable;
    return reply->type == REDIS_REPLY_INTEGER && reply->integer == 1 ? Claim::Ok : Claim::Taken;
}

std::optional<cluster::ServerEntry> Directory::Locate(const std::string& name, double now) {
    if (!link_.Ensure(now)) return std::nullopt;
    std::string owner = ReplyString(link_.Command({"GET", cluster::RoomNameKey(name)}).get());
    if (owner.empty()) return std::nullopt;
    std::string entry = ReplyString(link_.Command({"GET", cluster::ServerKey(owner)}).get());
    cluster::ServerEntry server;
    if (entry.empty() || !cluster::Unpack(entry, server)) return std::nullopt;
    return server;
}

void Directory::PutRoom(const RoomInfo& info) { queuedRooms_[info.name] = info; }

void Directory::RemoveRoom(const std::string& name) { queuedRooms_[name] = std::nullopt; }

void Directory::PutPass(const std::string& pass, const cluster::PassHolder& holder) {
    queued_.push_back({"SET", cluster::PassKey(cluster::PassDigest(pass)), cluster::Pack(holder), "PX",
                       std::to_string(TtlMs())});
}

void Directory::RevokePass(const std::string& pass) {
    std::string digest = cluster::PassDigest(pass);
    queued_.push_back({"DEL", cluster::PassKey(digest)});
    queued_.push_back({"PUBLISH", cluster::kRevokedChannel, digest});
}

void Directory::FlushQueued() {
    std::vector<RedisLink::Args> commands = std::move(queued_);
    queued_.clear();
    for (auto& [name, info] : queuedRooms_) {
        if (info) {
            commands.push_back({"HSET", cluster::RoomsKey(selfId_), name, cluster::Pack(*info)});
        } else {
            commands.push_back({"HDEL", cluster::RoomsKey(selfId_), name});
            commands.push_back({"EVAL", kReleaseScript, "1", cluster::RoomNameKey(name), selfId_});
        }
    }
    queuedRooms_.clear();
    if (!commands.empty()) link_.Pipeline(commands);
}

// Everything this process holds, rewritten: after a Redis restart this alone refills the lobby.
void Directory::Heartbeat(const LocalState& state) {
    FlushQueued();
    const std::string ttl = std::to_string(TtlMs());
    const std::string roomsKey = cluster::RoomsKey(selfId_);
    std::vector<RedisLink::Args> commands;
    commands.push_back({"SET", cluster::ServerKey(selfId_), cluster::Pack(state.self), "PX", ttl});
    commands.push_back({"SADD", cluster::kServersKey, selfId_});
    // One transaction, so a reader never sees the hash emptied half-way.
    commands.push_back({"MULTI"});
    commands.push_back({"DEL", roomsKey});
    if (!state.rooms.empty()) {
        RedisLink::Args hset{"HSET", roomsKey};
        for (const auto& room : state.rooms) {
            hset.push_back(room.name);
            hset.push_back(cluster::Pack(room));
        }
        commands.push_back(std::move(hset));
        commands.push_back({"PEXPIRE", roomsKey, ttl});
    }
    commands.push_back({"EXEC"});
    const size_t firstClaim = commands.size();
    for (const auto& room : state.rooms)
        commands.push_back({"EVAL", kClaimScript, "1", cluster::RoomNameKey(room.name), selfId_, ttl});
    for (const auto& [pass, holder] : state.passes)
        commands.push_back(
            {"SET", cluster::PassKey(cluster::PassDigest(pass)), cluster::Pack(holder), "PX", ttl});
    auto replies = link_.Pipeline(commands);
    for (size_t i = 0; i < state.rooms.size() && firstClaim + i < replies.size(); ++i) {
        const auto& r = replies[firstClaim + i];
        if (r && r->type == REDIS_REPLY_INTEGER && r->integer == 0 && log_)
            log_("directory: room name " + QuoteForLog(state.rooms[i].name) +
                 " is held by another process too (claimed while Redis was away)");
    }
}

void Directory::Withdraw(const LocalState& state) {
    if (!link_.Connected()) return;
    queuedRooms_.clear();
    for (const auto& room : state.rooms) queuedRooms_[room.name] = std::nullopt;
    for (const auto& [pass, holder] : state.passes) RevokePass(pass);
    FlushQueued();
    link_.Pipeline({{"DEL", cluster::ServerKey(selfId_), cluster::RoomsKey(selfId_)},
                    {"SREM", cluster::kServersKey, selfId_}});
}

bool Directory::Refresh() {
    auto members = link_.Command({"SMEMBERS", cluster::kServersKey});
    if (!members || members->type != REDIS_REPLY_ARRAY) return DropSnapshot();
    std::vector<std::string> ids;
    for (size_t i = 0; i < members->elements; ++i) ids.push_back(ReplyString(members->element[i]));
    std::vector<RedisLink::Args> commands;
    for (const auto& id : ids) {
        commands.push_back({"GET", cluster::ServerKey(id)});
        commands.push_back({"HGETALL", cluster::RoomsKey(id)});
    }
    auto replies = link_.Pipeline(commands);
    if (!link_.Connected()) return DropSnapshot();

    Snapshot next;
    std::vector<RedisLink::Args> gone;
    for (size_t i = 0; i < ids.size(); ++i) {
        cluster::ServerEntry server;
        std::string entry = ReplyString(replies[2 * i].get());
        if (entry.empty() || !cluster::Unpack(entry, server)) {
            gone.push_back({"SREM", cluster::kServersKey, ids[i]});  // expired: it stopped or crashed
            continue;
        }
        const redisReply* hash = replies[2 * i + 1].get();
        for (size_t k = 0; hash && hash->type == REDIS_REPLY_ARRAY && k + 1 < hash->elements; k += 2) {
            RoomInfo info;
            if (!cluster::Unpack(ReplyString(hash->element[k + 1]), info)) continue;
            std::string name = info.name;
            next.rooms[name] = {std::move(info), server.id};
        }
        next.servers[server.id] = std::move(server);
    }
    if (!gone.empty()) link_.Pipeline(gone);
    bool changed =
        next.servers.size() != snapshot_.servers.size() || next.rooms.size() != snapshot_.rooms.size();
    if (!changed) {
        for (const auto& [name, room] : next.rooms) {
            auto it = snapshot_.rooms.find(name);
            if (it == snapshot_.rooms.end() || it->second.server != room.server ||
                cluster::Pack(it->second.info) != cluster::Pack(room.info)) {
                changed = true;
                break;
            }
        }
    }
    // Loads change every heartbeat; they matter for placement, not for the lobby.
    snapshot_ = std::move(next);
    return changed;
}

// Without Redis only this process's own rooms can be vouched for.
bool Directory::DropSnapshot() {
    if (snapshot_.servers.empty() && snapshot_.rooms.empty()) return false;
    snapshot_ = {};
    return true;
}

}  // namespace gx
