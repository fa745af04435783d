/*
 * Checks which addresses DesktopUrlOpener accepts, and that an accepted one reaches the launched
 * program unchanged.
 */
#include "platform/desktop/DesktopUrlOpener.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace gx {
namespace {

TEST(DesktopUrlOpener, OnlyWebAddressesWithoutSpacesOrControlsAreOpened) {
    struct Case {
        const char* url;
        bool openable;
    };
    for (const Case& c :
         {Case{"https://example.org/page?a=1&b=2", true}, Case{"http://example.org", true},
          Case{"file:///etc/passwd", false}, Case{"--help", false}, Case{"https://x.org/a b", false},
          Case{"https://x.org/\n", false}, Case{"javascript:alert(1)", false}, Case{"", false}})
        EXPECT_EQ(DesktopUrlOpener::IsOpenable(c.url), c.openable) << c.url;
}

// The opener runs a program with the address as its one argument: a stand-in records what it got.
TEST(DesktopUrlOpener, TheAddressReachesTheBrowserAsOneArgumentUntouchedByAShell) {
    auto dir = std::filesystem::temp_directory_path() / ("gx-url-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto record = dir / "args.txt";
    auto fake = dir / "fake-open";
    // Writes the argument count and then the first argument, one per line, so a split address
    // would show as a count above 1.
    std::ofstream(fake) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << record.string() << "'\n";
    ::chmod(fake.c_str(), 0755);

    // A shell would run the touch, with ${IFS} as its space, and replace $(id). The address holds
    // no real space, so it still counts as openable.
    const std::string url = "https://example.org/x;touch${IFS}" + (dir / "pwned").string() + "&q=$(id)";
    {
        DesktopUrlOpener opener(fake.string());
        opener.Open(url);
        opener.Open("file:///etc/passwd");  // refused
        // Open may return before the program has run, so this waits up to 200 x 10 ms, two
        // seconds.
        for (int i = 0; i < 200 && !std::filesystem::exists(record); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // The shell creates the file before printf fills it, so its existence alone doesn't mean
        // it is complete.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::ifstream in(record);
    std::stringstream got;
    got << in.rdbuf();
    EXPECT_EQ(got.str(), "1\n" + url + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace gx
