#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/engine/Platform.h"

namespace gx {

// Opens web pages in the player's browser through xdg-open. The address is handed over as one
// argument, never through a shell, and only http and https addresses are opened.
class DesktopUrlOpener : public UrlOpener {
public:
    explicit DesktopUrlOpener(std::string program = "xdg-open") : program_(std::move(program)) {}
    ~DesktopUrlOpener() override;

    void Open(const std::string& url) override;

    // An http(s) address without spaces or control characters.
    static bool IsOpenable(const std::string& url);

private:
    void Reap();
    std::string program_;
    std::vector<pid_t> children_;
};

}  // namespace gx
