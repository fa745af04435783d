// The chat service's part in a cluster: channels whose players sit on several chat processes.
#include "chat/ChatService.h"
#include "directory/ChatBackplane.h"
#include "platform/net/EnetUtil.h"
#include "platform/net/NameCheck.h"

namespace gx {

bool ChatService::StartBackplane(std::string* error) {
    if (settings_.directoryUrl.empty()) return true;
    RedisAddress address;
    if (!RedisAddress::Parse(settings_.directoryUrl, address, error)) return false;
    std::string host = settings_.bindAddress == "0.0.0.0" ? "127.0.0.1" : settings_.bindAddress;
    std::string id = "chat@" + host + ":" + std::to_string(port_);
    backplane_ = std::make_unique<ChatBackplane>(address, id, settings_.maxHistory, log_);
    Log("sharing channels over " + address.ToString() + " as " + id);
    ServiceBackplane();
    return true;
}

bool ChatService::AdmitsRemote(Client& c, const chatmsg::Subscribe& m) {
    if (!backplane_ || !backplane_->Admits(m.pass, m.channel, c.userId, Now())) return false;
    c.remotePasses.insert(m.channel);
    return true;
}

void ChatService::ChannelOpened(const std::string& name) {
    if (backplane_) backplane_->Join(name);
}

void ChatService::ChannelClosed(const std::string& name) {
    if (backplane_) backplane_->Leave(name);
}

// The history lives in Redis, each line once; false when it cannot be read (the local copy serves).
bool ChatService::SendSharedHistory(Client& c, const std::string& channel, size_t count) {
    if (!backplane_) return false;
    auto lines = backplane_->History(channel, count, Now());
    if (count > 0 && lines.empty()) return false;
    if (lines.empty()) return true;
    chatmsg::Messages batch;
    batch.channel = channel;
    for (auto& line : lines) {
        batch.senders.push_back(std::move(line.sender));
        batch.messages.push_back(std::move(line.message));
    }
    SendBytes(c.peer, EncodeMessage(batch), true);
    return true;
}

void ChatService::ShareBatch(const std::string& channel, const chatmsg::Messages& batch) {
    if (backplane_) backplane_->Publish(channel, batch.senders, batch.messages, Now());
}

// Lines said on other processes go to this process's subscribers as they arrive; a revoked pass
// of another process's room takes its holder out of the channel.
void ChatService::ServiceBackplane() {
    if (!backplane_) return;
    std::vector<ChatBackplane::Inbound> lines;
    std::vector<std::string> revoked;
    backplane_->Poll(Now(), lines, revoked);
    CheckRemotePasses();
    for (auto& in : lines) {
        auto it = channels_.find(in.channel);
        if (it == channels_.end()) continue;
        chatmsg::Messages batch;
        batch.channel = in.channel;
        batch.senders = std::move(in.lines.senders);
        batch.messages = std::move(in.lines.messages);
        ENetPacket* packet = MakePacket(EncodeMessage(batch), true);
        for (Client* c : it->second.subscribers) enet_peer_send(c->peer, 0, packet);
        ReleaseIfUnsent(packet);
    }
    if (revoked.empty()) return;
    std::set<std::string> digests(revoked.begin(), revoked.end());
    std::vector<std::pair<Client*, std::string>> evict;
    for (auto& [id, c] : clients_) {
        for (const auto& channel : c->remotePasses) {
            auto pass = c->passes.find(channel);
            if (pass != c->passes.end() && digests.count(cluster::PassDigest(pass->second)) != 0)
                evict.emplace_back(c.get(), channel);
        }
    }
    for (auto& [c, channel] : evict) Evict(*c, channel);
}

// A room process that died revokes nothing: its passes expire in Redis instead. A pass must be
// missing twice in a row, so a restarted Redis has a heartbeat's time to be refilled.
void ChatService::CheckRemotePasses() {
    const double now = Now();
    if (now < nextPassCheck_) return;
    nextPassCheck_ = now + 2.0;
    std::vector<std::pair<Client*, std::string>> held;
    std::vector<std::string> digests;
    for (auto& [id, c] : clients_) {
        for (const auto& channel : c->remotePasses) {
            auto pass = c->passes.find(channel);
            if (pass == c->passes.end()) continue;
            held.emplace_back(c.get(), channel);
            digests.push_back(cluster::PassDigest(pass->second));
        }
    }
    auto live = backplane_->StillIssued(digests, now);
    std::set<std::string> missing;
    std::vector<std::pair<Client*, std::string>> evict;
    for (size_t i = 0; i < held.size(); ++i) {
        if (live[i]) continue;
        if (passMissingOnce_.count(digests[i]) != 0) {
            evict.push_back(held[i]);
        } else {
            missing.insert(digests[i]);
        }
    }
    passMissingOnce_ = std::move(missing);
    for (auto& [c, channel] : evict) Evict(*c, channel);
}

void ChatService::Evict(Client& c, const std::string& channel) {
    LeaveChannel(c, channel);
    SendError(c, ChatErrorCode::NotAllowed, channel, "");
    SendBytes(c.peer, EncodeMessage(chatmsg::Unsubscribed{channel}), true);
}

}  // namespace gx
