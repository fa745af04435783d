#pragma once

#include <hiredis/hiredis.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/LogSink.h"

namespace gx {

// Where a cluster's shared directory lives: "redis://HOST:PORT".
struct RedisAddress {
    std::string host = "127.0.0.1";
    uint16_t port = 6379;

    // False (and why) when the text is not of that form.
    static bool Parse(std::string_view url, RedisAddress& out, std::string* error = nullptr);
    std::string ToString() const;
};

struct RedisReplyDeleter {
    void operator()(redisReply* r) const { freeReplyObject(r); }
};
using RedisReply = std::unique_ptr<redisReply, RedisReplyDeleter>;

// One blocking hiredis connection with short timeouts, so a stalled or absent Redis costs the
// caller's loop at most a few milliseconds; once down it is retried at most once a second.
// Every command goes as an argument vector: keys and values from clients are never parsed by Redis
// as command text, whatever bytes they hold.
class RedisLink {
public:
    using Args = std::vector<std::string>;

    RedisLink(RedisAddress address, LogSink log, uint32_t timeoutMs = 50);
    ~RedisLink();
    RedisLink(const RedisLink&) = delete;
    RedisLink& operator=(const RedisLink&) = delete;

    // Connects when not connected and the retry pause is over; true when connected. `now` in seconds.
    bool Ensure(double now);
    bool Connected() const { return context_ != nullptr; }
    // True once after each new connection (a restarted Redis has lost everything we wrote).
    bool TakeReconnected();

    // One command; null when Redis is unreachable or answered with an error.
    RedisReply Command(const Args& args);
    // Commands sent in one write and their replies read together (null entries for failures).
    std::vector<RedisReply> Pipeline(const std::vector<Args>& commands);

    // For a subscriber link: sends without waiting, and reads what has arrived without blocking.
    bool Send(const Args& args);
    std::vector<RedisReply> Poll();
    int Fd() const;

    const RedisAddress& Address() const { return address_; }

private:
    void Lost(const std::string& why);

    RedisAddress address_;
    LogSink log_;
    uint32_t timeoutMs_;
    redisContext* context_ = nullptr;
    double retryAt_ = 0;
    bool reconnected_ = false;
    bool warned_ = false;
};

// Reply helpers.
std::string ReplyString(const redisReply* r);
bool ReplyOk(const redisReply* r);  // +OK or a positive integer

}  // namespace gx
