// A crash leaves a report in the player's state folder and one line on
// standard error saying where it went.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(CrashReport, SaysWhereTheReportWent) {
    const fs::path state =
        fs::path(testing::TempDir()) / ("tornado_crash_" + std::to_string(getpid()));
    fs::remove_all(state);
    fs::create_directories(state);
    const fs::path err = state.string() + ".stderr";
    const fs::path store = state / "prefs.db";
    // A long run, aborted once its store is made: it is under way by then.
    const std::string cmd = "XDG_STATE_HOME=" + state.string() + " " + TORNADO_BINARY +
                            " sim LEVEL1 --seconds 100000 --prefs " + store.string() +
                            " >/dev/null 2>" + err.string() + " & echo $!; wait $!; echo $?";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    char line[256];
    ASSERT_NE(std::fgets(line, sizeof line, p), nullptr);
    const pid_t pid = static_cast<pid_t>(std::stol(line));
    ASSERT_GT(pid, 0);
    for (int i = 0; i < 3000 && !fs::exists(store); ++i) usleep(10000);
    ASSERT_TRUE(fs::exists(store));
    kill(pid, SIGABRT);
    std::string rest;
    while (std::fgets(line, sizeof line, p)) rest += line;
    pclose(p);
    EXPECT_NE(rest, "0\n") << rest;

    std::ifstream in(err);
    std::stringstream said;
    said << in.rdbuf();
    std::string text = said.str();
    // A cross-built game run under qemu (make test-arm64): the emulator adds
    // its own line about the signal.
    if (*TORNADO_EMULATOR)
        for (std::size_t q; (q = text.find("qemu: ")) != std::string::npos;)
            text.erase(q, text.find('\n', q) - q + 1);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    const std::string marker = "its report is in ";
    const std::size_t at = text.find(marker);
    ASSERT_NE(at, std::string::npos) << text;
    const fs::path report =
        text.substr(at + marker.size(), text.find('\n', at) - at - marker.size());
    EXPECT_EQ(report.parent_path(), state / "tornado") << text;
    std::ifstream r(report);
    std::stringstream body;
    body << r.rdbuf();
    EXPECT_NE(body.str().find("tornado crashed: Aborted"), std::string::npos) << body.str();
    EXPECT_NE(body.str().find("call stack:"), std::string::npos) << body.str();
    fs::remove_all(state);
    fs::remove(err);
}

}  // namespace
