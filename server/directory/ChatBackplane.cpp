#include "directory/ChatBackplane.h"

#include "common/ChatPasses.h"

namespace gx {

namespace {

constexpr const char* kHistorySeconds = "3600";  // an idle channel's history is let go after this

}  // namespace

ChatBackplane::ChatBackplane(RedisAddress address, std::string selfId, size_t maxHistory, LogSink log,
                             uint32_t timeoutMs)
    : selfId_(std::move(selfId)),
      maxHistory_(maxHistory),
      log_(log),
      commands_(address, log, timeoutMs),
      subscriber_(address, log, timeoutMs) {}

bool ChatBackplane::Admits(const std::string& pass, const std::string& channel, const std::string& nickname,
                           double now) {
    if (pass.empty() || !commands_.Ensure(now)) return false;
    std::string value =
        ReplyString(commands_.Command({"GET", cluster::PassKey(cluster::PassDigest(pass))}).get());
    cluster::PassHolder holder;
    if (value.empty() || !cluster::Unpack(value, holder)) return false;
    return holder.nickname == nickname && holder.room + ChatPasses::kChannelSuffix == channel;
}

void ChatBackplane::Join(const std::string& channel) {
    if (joined_.insert(channel).second) subscriber_.Send({"SUBSCRIBE", cluster::ChatChannel(channel)});
}

void ChatBackplane::Leave(const std::string& channel) {
    if (joined_.erase(channel) != 0) subscriber_.Send({"UNSUBSCRIBE", cluster::ChatChannel(channel)});
}

void ChatBackplane::Publish(const std::string& channel, const std::vector<std::string>& senders,
                            const std::vector<std::string>& messages, double now) {
    if (messages.empty() || !commands_.Ensure(now)) return;
    cluster::ChatLines lines{selfId_, senders, messages};
    const std::string key = cluster::HistoryKey(channel);
    std::vector<RedisLink::Args> commands;
    commands.push_back({"PUBLISH", cluster::ChatChannel(channel), cluster::Pack(lines)});
    RedisLink::Args push{"RPUSH", key};
    for (size_t i = 0; i < messages.size(); ++i)
        push.push_back(cluster::Pack(cluster::ChatLine{senders[i], messages[i]}));
    commands.push_back(std::move(push));
    commands.push_back({"LTRIM", key, "-" + std::to_string(std::max<size_t>(maxHistory_, 1)), "-1"});
    commands.push_back({"EXPIRE", key, kHistorySeconds});
    commands_.Pipeline(commands);
}

std::vector<cluster::ChatLine> ChatBackplane::History(const std::string& channel, size_t count, double now) {
    std::vector<cluster::ChatLine> lines;
    if (count == 0 || !commands_.Ensure(now)) return lines;
    auto reply =
        commands_.Command({"LRANGE", cluster::HistoryKey(channel), "-" + std::to_string(count), "-1"});
    if (!reply || reply->type != REDIS_REPLY_ARRAY) return lines;
    for (size_t i = 0; i < reply->elements; ++i) {
        cluster::ChatLine line;
        if (cluster::Unpack(ReplyString(reply->element[i]), line)) lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<bool> ChatBackplane::StillIssued(const std::vector<std::string>& digests, double now) {
    std::vector<bool> live(digests.size(), true);
    if (digests.empty() || !commands_.Ensure(now)) return live;
    std::vector<RedisLink::Args> commands;
    for (const auto& d : digests) commands.push_back({"EXISTS", cluster::PassKey(d)});
    auto replies = commands_.Pipeline(commands);
    for (size_t i = 0; i < replies.size(); ++i) {
        if (replies[i] && replies[i]->type == REDIS_REPLY_INTEGER) live[i] = replies[i]->integer > 0;
    }
    return live;
}

void ChatBackplane::Resubscribe() {
    subscriber_.Send({"SUBSCRIBE", cluster::kRevokedChannel});
    for (const auto& channel : joined_) subscriber_.Send({"SUBSCRIBE", cluster::ChatChannel(channel)});
}

void ChatBackplane::Poll(double now, std::vector<Inbound>& lines, std::vector<std::string>& revoked) {
    if (!subscriber_.Ensure(now)) return;
    if (subscriber_.TakeReconnected()) Resubscribe();
    static const std::string kPrefix = cluster::ChatChannel("");
    for (auto& reply : subscriber_.Poll()) {
        // ["message", channel, payload]; subscribe confirmations are ignored.
        if (reply->type != REDIS_REPLY_ARRAY || reply->elements != 3) continue;
        if (ReplyString(reply->element[0]) != "message") continue;
        std::string channel = ReplyString(reply->element[1]);
        std::string payload = ReplyString(reply->element[2]);
        if (channel == cluster::kRevokedChannel) {
            revoked.push_back(std::move(payload));
            continue;
        }
        if (channel.compare(0, kPrefix.size(), kPrefix) != 0) continue;
        Inbound in;
        in.channel = channel.substr(kPrefix.size());
        if (!cluster::Unpack(payload, in.lines) || in.lines.origin == selfId_ ||
            in.lines.senders.size() != in.lines.messages.size())
            continue;
        lines.push_back(std::move(in));
    }
}

}  // namespace gx
