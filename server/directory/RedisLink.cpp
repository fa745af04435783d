#include "directory/RedisLink.h"

#include <poll.h>
#include <sys/time.h>

#include <charconv>

namespace gx {

bool RedisAddress::Parse(std::string_view url, RedisAddress& out, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    constexpr std::string_view kScheme = "redis://";
    if (url.substr(0, kScheme.size()) != kScheme) return fail("the directory must be redis://HOST:PORT");
    std::string_view rest = url.substr(kScheme.size());
    if (!rest.empty() && rest.back() == '/') rest.remove_suffix(1);
    auto colon = rest.rfind(':');
    if (colon == std::string_view::npos || colon == 0) return fail("the directory must be redis://HOST:PORT");
    unsigned port = 0;
    auto portText = rest.substr(colon + 1);
    auto [end, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
    if (ec != std::errc() || end != portText.data() + portText.size() || port == 0 || port > 65535)
        return fail("bad port in " + std::string(url) + ": the directory must be redis://HOST:PORT");
    out.host = std::string(rest.substr(0, colon));
    out.port = static_cast<uint16_t>(port);
    return true;
}

std::string RedisAddress::ToString() const { return "redis://" + host + ":" + std::to_string(port); }

RedisLink::RedisLink(RedisAddress address, LogSink log, uint32_t timeoutMs)
    : address_(std::move(address)), log_(std::move(log)), timeoutMs_(timeoutMs) {}

RedisLink::~RedisLink() {
    if (context_ != nullptr) redisFree(context_);
}

bool RedisLink::Ensure(double now) {
    if (context_ != nullptr) return true;
    if (now < retryAt_) return false;
    retryAt_ = now + 1.0;
    timeval tv{0, static_cast<suseconds_t>(timeoutMs_) * 1000};
    redisContext* c = redisConnectWithTimeout(address_.host.c_str(), address_.port, tv);
    if (c == nullptr || c->err != 0) {
        if (!warned_ && log_)
            log_("directory: cannot reach " + address_.ToString() + (c ? ": " + std::string(c->errstr) : ""));
        warned_ = true;
        if (c != nullptr) redisFree(c);
        return false;
    }
    redisSetTimeout(c, tv);
    context_ = c;
    reconnected_ = true;
    warned_ = false;
    if (log_) log_("directory: connected to " + address_.ToString());
    return true;
}

bool RedisLink::TakeReconnected() {
    bool was = reconnected_;
    reconnected_ = false;
    return was;
}

void RedisLink::Lost(const std::string& why) {
    if (log_) log_("directory: lost " + address_.ToString() + ": " + why);
    redisFree(context_);
    context_ = nullptr;
    warned_ = true;
}

namespace {

void ToArgv(const RedisLink::Args& args, std::vector<const char*>& argv, std::vector<size_t>& lengths) {
    argv.clear();
    lengths.clear();
    for (const auto& a : args) {
        argv.push_back(a.data());
        lengths.push_back(a.size());
    }
}

}  // namespace

RedisReply RedisLink::Command(const Args& args) {
    auto replies = Pipeline({args});
    return std::move(replies.front());
}

std::vector<RedisReply> RedisLink::Pipeline(const std::vector<Args>& commands) {
    std::vector<RedisReply> replies(commands.size());
    if (context_ == nullptr) return replies;
    std::vector<const char*> argv;
    std::vector<size_t> lengths;
    for (const auto& args : commands) {
        ToArgv(args, argv, lengths);
        redisAppendCommandArgv(context_, static_cast<int>(argv.size()), argv.data(), lengths.data());
    }
    for (auto& reply : replies) {
        void* raw = nullptr;
        if (redisGetReply(context_, &raw) != REDIS_OK) {
            Lost(context_->errstr);
            return replies;
        }
        auto* r = static_cast<redisReply*>(raw);
        if (r->type == REDIS_REPLY_ERROR) {
            if (log_) log_("directory: redis error: " + std::string(r->str, r->len));
            freeReplyObject(r);
            continue;
        }
        reply.reset(r);
    }
    return replies;
}

bool RedisLink::Send(const Args& args) {
    if (context_ == nullptr) return false;
    std::vector<const char*> argv;
    std::vector<size_t> lengths;
    ToArgv(args, argv, lengths);
    redisAppendCommandArgv(context_, static_cast<int>(argv.size()), argv.data(), lengths.data());
    int done = 0;
    while (!done) {
        if (redisBufferWrite(context_, &done) != REDIS_OK) {
            Lost(context_->errstr);
            return false;
        }
    }
    return true;
}

std::vector<RedisReply> RedisLink::Poll() {
    std::vector<RedisReply> out;
    if (context_ == nullptr) return out;
    for (;;) {
        void* raw = nullptr;
        if (redisGetReplyFromReader(context_, &raw) != REDIS_OK) {
            Lost("bad reply");
            return out;
        }
        if (raw != nullptr) {
            out.emplace_back(static_cast<redisReply*>(raw));
            continue;
        }
        pollfd p{context_->fd, POLLIN, 0};
        if (poll(&p, 1, 0) <= 0) return out;
        if (redisBufferRead(context_) != REDIS_OK) {
            Lost(context_->errstr);
            return out;
        }
    }
}

int RedisLink::Fd() const { return context_ != nullptr ? context_->fd : -1; }

std::string ReplyString(const redisReply* r) {
    if (r == nullptr) return {};
    if (r->type == REDIS_REPLY_STRING || r->type == REDIS_REPLY_STATUS) return std::string(r->str, r->len);
    return {};
}

bool ReplyOk(const redisReply* r) {
    if (r == nullptr) return false;
    if (r->type == REDIS_REPLY_STATUS) return std::string_view(r->str, r->len) == "OK";
    if (r->type == REDIS_REPLY_INTEGER) return r->integer > 0;
    return false;
}

}  // namespace gx
