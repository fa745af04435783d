/*
 * Starts a helper process for each accepted address and remembers its pid until it can be
 * collected. Open first reaps finished children, then checks the address, then spawns. The
 * destructor makes one last pass without blocking, so a helper that is still running is not waited
 * for.
 */
#include "platform/desktop/DesktopUrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstring>

#include "platform/engine/Log.h"

extern char** environ;

namespace gx {

DesktopUrlOpener::~DesktopUrlOpener() { Reap(); }

bool DesktopUrlOpener::IsOpenable(const std::string& url) {
    if (url.size() > 2048) return false;
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) return false;
    return std::none_of(url.begin(), url.end(), [](char c) {
        auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
}

void DesktopUrlOpener::Open(const std::string& url) {
    Reap();
    if (!IsOpenable(url)) {
        Log::Warning("not opening \"", url, "\": only http and https addresses are opened");
        return;
    }
    std::string program = program_;
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        Log::Error("cannot open \"", url, "\": ", program_, ": ", std::strerror(rc));
        return;
    }
    Log::Info("open url: ", url);
    children_.push_back(pid);
}

// xdg-open hands the page to the browser and exits; collect it so no zombie is left behind.
void DesktopUrlOpener::Reap() {
    std::erase_if(children_, [](pid_t pid) {
        int status = 0;
        // With WNOHANG, 0 means the child still runs and stays listed; its pid means it was
        // collected, and -1 that there is nothing to wait for.
        return waitpid(pid, &status, WNOHANG) != 0;
    });
}

}  // namespace gx
