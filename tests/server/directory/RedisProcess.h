#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <hiredis/hiredis.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace gx::test {

inline bool RedisInstalled() { return access("/usr/bin/redis-server", X_OK) == 0; }

// A TCP port on loopback that was free a moment ago.
inline uint16_t FreeTcpPort() {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t n = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
    close(s);
    return ntohs(a.sin_port);
}

inline pid_t SpawnProcess(const std::vector<std::string>& args, const std::string& logPath) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

inline void StopProcess(pid_t& pid, int signal = SIGTERM) {
    if (pid <= 0) return;
    kill(pid, signal);
    int status = 0;
    waitpid(pid, &status, 0);
    pid = -1;
}

inline bool WaitFor(const std::function<bool()>& done, double seconds) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// A throw-away redis-server on a free loopback port, with nothing saved to disk.
class RedisProcess {
public:
    RedisProcess() : port_(FreeTcpPort()) {}
    ~RedisProcess() { Stop(); }

    bool Start() {
        pid_ = SpawnProcess({"/usr/bin/redis-server", "--port", std::to_string(port_), "--bind", "127.0.0.1",
                             "--save", "", "--appendonly", "no"},
                            ::testing::TempDir() + "redis-" + std::to_string(port_) + ".log");
        return pid_ > 0 && WaitFor([&] { return Ping(); }, 5.0);
    }
    void Stop() { StopProcess(pid_, SIGKILL); }

    uint16_t Port() const { return port_; }
    std::string Url() const { return "redis://127.0.0.1:" + std::to_string(port_); }

    bool Ping() const { return Query({"PING"}) == "PONG"; }

    // One command's string or status reply (or the integer as text), empty when unreachable.
    std::string Query(const std::vector<std::string>& args) const {
        timeval tv{0, 200000};
        redisContext* c = redisConnectWithTimeout("127.0.0.1", port_, tv);
        if (c == nullptr || c->err != 0) {
            if (c) redisFree(c);
            return {};
        }
        std::vector<const char*> argv;
        std::vector<size_t> lengths;
        for (const auto& a : args) {
            argv.push_back(a.data());
            lengths.push_back(a.size());
        }
        auto* r = static_cast<redisReply*>(
            redisCommandArgv(c, static_cast<int>(argv.size()), argv.data(), lengths.data()));
        std::string out;
        if (r != nullptr) {
            if (r->type == REDIS_REPLY_STRING || r->type == REDIS_REPLY_STATUS) out.assign(r->str, r->len);
            if (r->type == REDIS_REPLY_INTEGER) out = std::to_string(r->integer);
            freeReplyObject(r);
        }
        redisFree(c);
        return out;
    }

private:
    uint16_t port_;
    pid_t pid_ = -1;
};

}  // namespace gx::test
