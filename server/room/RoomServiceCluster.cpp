// The room service's part in a cluster: registration in the shared directory, one lobby over
// every process's rooms, and hand-offs of joins to the process that holds the room.
#include "directory/Directory.h"
#include "platform/net/NameCheck.h"
#include "room/RoomService.h"

namespace gx {

namespace {

bool Matches(const Properties& have, const Properties& expected) {
    for (const auto& [key, value] : expected) {
        auto it = have.find(key);
        if (it == have.end() || it->second != value) return false;
    }
    return true;
}

bool Fits(const RoomInfo& room, const msg::JoinRandomRoom& m) {
    if (!room.isOpen || !room.isVisible || room.playerCount >= room.maxPlayers) return false;
    if (m.expectedMaxPlayers != 0 && room.maxPlayers != m.expectedMaxPlayers) return false;
    return Matches(room.customProperties, m.expectedProperties);
}

// Another process takes a new room only when it holds clearly fewer players for its size, so
// two processes with slightly different views never hand a client back and forth.
constexpr uint32_t kPlacementMargin = 2;

double LoadOf(size_t players, size_t capacity) {
    return static_cast<double>(players) / static_cast<double>(std::max<size_t>(capacity, 1));
}

}  // namespace

bool RoomService::StartDirectory(std::string* error) {
    if (settings_.directoryUrl.empty()) return true;
    DirectorySettings ds;
    if (!RedisAddress::Parse(settings_.directoryUrl, ds.address, error)) return false;
    ds.ttlSeconds = settings_.directoryTtlSeconds;
    ds.refreshSeconds = std::min(0.5, settings_.directoryTtlSeconds / 4);
    if (settings_.advertiseHost.empty())
        settings_.advertiseHost = settings_.bindAddress == "0.0.0.0" ? "127.0.0.1" : settings_.bindAddress;
    std::string id = settings_.advertiseHost + ":" + std::to_string(port_);
    directory_ = std::make_unique<Directory>(ds, id, log_);
    Log("joining the cluster at " + ds.address.ToString() + " as " + id);
    ServiceDirectory();
    return true;
}

void RoomService::ServiceDirectory() {
    if (!directory_) return;
    for (const auto& name : directoryDirty_) {
        auto it = rooms_.find(name);
        if (it == rooms_.end()) {
            directory_->RemoveRoom(name);
        } else {
            directory_->PutRoom(ListingOf(*it->second));
        }
    }
    directoryDirty_.clear();
    bool changed = directory_->Tick(Now(), [this] { return DirectoryState(); });
    if (changed) MergeRemoteRooms();
}

DirectoryLocalState RoomService::DirectoryState() const {
    DirectoryLocalState state;
    state.self.id = directory_->SelfId();
    state.self.host = settings_.advertiseHost;
    state.self.roomPort = port_;
    state.self.chatPort = settings_.advertiseChatPort;
    state.self.clients = static_cast<uint32_t>(clients_.size());
    state.self.capacity = static_cast<uint32_t>(settings_.maxClients);
    state.self.rooms = static_cast<uint32_t>(rooms_.size());
    for (const auto& [name, room] : rooms_) {
        state.self.players += static_cast<uint32_t>(room->players.size());
        state.rooms.push_back(ListingOf(*room));
    }
    for (const auto& [id, c] : clients_) {
        if (c->room != nullptr && !c->chatPass.empty())
            state.passes.push_back({c->chatPass, {c->room->name, c->nickname}});
    }
    return state;
}

void RoomService::LeaveDirectory() {
    if (!directory_) return;
    directory_->Withdraw(DirectoryState());
    Log("left the cluster");
}

void RoomService::NoteListingChanged(const std::string& name) {
    if (directory_) directoryDirty_.insert(name);
}

// Tells the lobby what changed among the other processes' rooms since it was last told.
void RoomService::MergeRemoteRooms() {
    std::map<std::string, RoomInfo> now;
    for (const auto& [name, room] : directory_->Current().rooms) {
        if (room.server == directory_->SelfId() || rooms_.count(name) != 0 || !room.info.isVisible) continue;
        now.emplace(name, room.info);
    }
    for (const auto& [name, info] : now) {
        auto it = remoteListed_.find(name);
        if (it == remoteListed_.end() || cluster::Pack(it->second) != cluster::Pack(info))
            pendingListings_[name] = info;
    }
    for (const auto& [name, info] : remoteListed_) {
        if (now.count(name) != 0 || rooms_.count(name) != 0) continue;
        RoomInfo gone = info;
        gone.removedFromList = true;
        gone.playerCount = 0;
        pendingListings_[name] = gone;
    }
    remoteListed_ = std::move(now);
}

void RoomService::AppendRemoteRooms(msg::RoomListUpdate& list) const {
    for (const auto& [name, info] : remoteListed_) {
        if (rooms_.count(name) == 0) list.rooms.push_back(info);
    }
}

bool RoomService::PlaceElsewhere(Client& c, const msg::CreateRoom& m) {
    if (!directory_) return false;
    size_t players = 0;
    for (const auto& [name, room] : rooms_) players += room->players.size();
    const cluster::ServerEntry* best = nullptr;
    double bestLoad = LoadOf(players, settings_.maxClients);
    for (const auto& [id, server] : directory_->Current().servers) {
        if (id == directory_->SelfId() || server.capacity == 0) continue;
        if (LoadOf(server.players + kPlacementMargin, server.capacity) <= bestLoad) {
            best = &server;
            bestLoad = LoadOf(server.players, server.capacity);
        }
    }
    if (best == nullptr) return false;
    Redirect(c, best->host, best->roomPort, RoomMsg::CreateRoom, m.name);
    directory_->NotePlaced(best->id);
    return true;
}

// A name taken on another process is refused as if taken here; without Redis the process keeps
// creating rooms on its own, and the heartbeat claims their names once Redis is back.
bool RoomService::ClaimRoomName(Client& c, const std::string& name) {
    if (!directory_) return true;
    if (directory_->ClaimName(name, Now()) != Directory::Claim::Taken) return true;
    Fail(c, RoomMsg::CreateRoom, ErrorCode::RoomNameTaken, "a room named " + QuoteForLog(name) + " exists");
    return false;
}

std::string RoomService::ClusterRoomName() {
    for (int tries = 0; tries < 100; ++tries) {
        std::string name = "room-" + std::to_string(nextRoomSequence_++);
        if (rooms_.count(name) == 0 && directory_->Current().rooms.count(name) == 0) return name;
    }
    return {};
}

bool RoomService::RedirectJoin(Client& c, const std::string& name) {
    if (!directory_) return false;
    auto server = directory_->Locate(name, Now());
    if (!server || server->id == directory_->SelfId()) return false;
    Redirect(c, server->host, server->roomPort, RoomMsg::JoinRoom, name);
    return true;
}

// Quick match over the whole cluster: the fullest open room first, so rooms fill before new
// ones are started; a tie goes to a room of this process, then to the oldest.
void RoomService::JoinFullestInCluster(Client& c, msg::JoinRandomRoom& m) {
    Room* local = nullptr;
    for (auto& [name, room] : rooms_) {
        if (!Fits(ListingOf(*room), m)) continue;
        if (local == nullptr || room->players.size() > local->players.size() ||
            (room->players.size() == local->players.size() && room->sequence < local->sequence))
            local = room.get();
    }
    const Directory::ListedRoom* remote = nullptr;
    for (const auto& [name, room] : directory_->Current().rooms) {
        if (room.server == directory_->SelfId() || rooms_.count(name) != 0 || !Fits(room.info, m)) continue;
        if (remote == nullptr || room.info.playerCount > remote->info.playerCount) remote = &room;
    }
    const bool remoteFuller =
        remote != nullptr && (local == nullptr || remote->info.playerCount > local->players.size());
    if (remoteFuller) {
        auto server = directory_->Current().servers.find(remote->server);
        if (server != directory_->Current().servers.end()) {
            Redirect(c, server->second.host, server->second.roomPort, RoomMsg::JoinRoom, remote->info.name);
            return;
        }
    }
    if (local == nullptr)
        return Fail(c, RoomMsg::JoinRandomRoom, ErrorCode::NoMatchingRoom, "no open room matches");
    EnterRoom(c, *local, std::move(m.playerProperties), false);
}

void RoomService::ShareChatPass(const Client& c) {
    if (directory_ && c.room != nullptr && !c.chatPass.empty())
        directory_->PutPass(c.chatPass, {c.room->name, c.nickname});
}

void RoomService::WithdrawChatPass(const std::string& pass) {
    if (directory_ && !pass.empty()) directory_->RevokePass(pass);
}

void RoomService::Redirect(Client& c, const std::string& host, uint16_t port, RoomMsg op,
                           const std::string& room) {
    Send(c, EncodeMessage(msg::Redirect{host, port, op, room}));
    Log("redirect #" + std::to_string(c.id) + " " + QuoteForLog(c.nickname) + " to " + host + ":" +
        std::to_string(port) + " for room " + QuoteForLog(room));
}

}  // namespace gx
