#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "server/NetHarness.h"

extern char** environ;

namespace gx::test {
namespace {

const std::string kServer = std::string(GX_BIN_DIR) + "/gx-server";

// Returns -1 when the program cannot be started. The argument pointers refer into args, which
// outlives the call, and argv[0] has to be a path because posix_spawn does not search PATH.
pid_t Spawn(const std::vector<std::string>& args, const std::string& logPath) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

int RunToExit(const std::vector<std::string>& args) {
    pid_t pid = Spawn(args, "/dev/null");
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal gives -1, which cannot be mistaken for an exit code, as those run
    // from 0 to 255.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(GxServer, ProbeFindsARunningServerAndSigtermStopsItCleanly) {
    if (access(kServer.c_str(), X_OK) != 0) GTEST_SKIP() << "gx-server is not built";
    std::string roomPort = std::to_string(FreeUdpPort());
    std::string chatPort = std::to_string(FreeUdpPort());
    EXPECT_EQ(RunToExit({kServer, "--probe", "--room-port", roomPort}), 1);

    std::string log = ::testing::TempDir() + "gx-server-test.log";
    pid_t pid = Spawn({kServer, "--room-port", roomPort, "--chat-port", chatPort}, log);
    ASSERT_GT(pid, 0);
    int answered = 1;
    // The server may not be listening yet, so early probes are allowed to fail. Starting from 1
    // makes sure at least one probe runs.
    for (int i = 0; i < 20 && answered != 0; ++i)
        answered = RunToExit({kServer, "--probe", "--room-port", roomPort});
    EXPECT_EQ(answered, 0);

    kill(pid, SIGTERM);
    int status = 0;
    // waitpid returns 0 while the child runs; 300 tries 10 ms apart allow about 3 seconds.
    for (int i = 0; i < 300 && waitpid(pid, &status, WNOHANG) == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(WIFEXITED(status)) << "still running after SIGTERM";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::stringstream text;
    text << std::ifstream(log).rdbuf();
    EXPECT_NE(text.str().find("connect #1 'probe'"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("room service stopped"), std::string::npos) << text.str();
}

}  // namespace
}  // namespace gx::test
