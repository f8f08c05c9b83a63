// What a Linux player expects of the game in a window: a write that fails
// (a full disk) is an error and a non-zero exit, never a file name printed as
// if saved; a machine without a sound card gets one line saying sound is off,
// not the sound libraries' own chatter.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "support/run_tornado.h"

namespace {

testing_support::CommandResult run(const std::string& args) {
    return testing_support::run_command("ASAN_OPTIONS=detect_leaks=0 timeout 120 " +
                                        std::string(TORNADO_BINARY) + " " + args + " 2>&1");
}

std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

TEST(DesktopConventions, AFailedWriteIsAnErrorAndExits5) {
    const std::string scene = "test_window_scene " + testing_support::fixtures() + " ";
    struct Case {
        std::string args;
        std::string says;
    };
    const Case cases[] = {
        {"picture " + scene + "--out /dev/full --frames 2", "cannot save the picture /dev/full"},
        {"play " + scene + "--prefs :memory: --screenshot /dev/full --frames 3",
         "cannot save the screenshot /dev/full"},
        {"play " + scene + "--prefs :memory: --record /dev/full --frames 3",
         "writing the recording /dev/full failed"},
    };
    for (const Case& c : cases) {
        auto r = run(c.args);
        EXPECT_TRUE(WIFEXITED(r.status) && WEXITSTATUS(r.status) == 5) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find("No space left on device"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("screenshot: "), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("picture: /dev/full"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("replay with"), std::string::npos) << r.out;
        EXPECT_EQ(count(r.out, "error: "), 1u) << r.out;
    }
}

TEST(DesktopConventions, NoSoundCardIsOneLine) {
    // ALSA asked for by name: on a machine without a card it fails, which
    // is where its libraries would print their own lines.
    auto r = testing_support::run_command(
        "ALSOFT_DRIVERS=alsa ASAN_OPTIONS=detect_leaks=0 timeout 120 " +
        std::string(TORNADO_BINARY) + " play test_window_scene " + testing_support::fixtures() +
        " --prefs :memory: --frames 3 2>&1");
    EXPECT_TRUE(WIFEXITED(r.status) && WEXITSTATUS(r.status) == 0) << r.out;
    EXPECT_EQ(r.out.find("ALSA lib"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("AL lib"), std::string::npos) << r.out;
    EXPECT_LE(count(r.out, "sound is off"), 1u) << r.out;
    EXPECT_EQ(count(r.out, "\n"), count(r.out, "sound is off")) << r.out;
}

TEST(DesktopConventions, WithoutAHomeTheStoreIsKeptInMemory) {
    namespace fs = std::filesystem;
    const fs::path dir =
        fs::path(testing::TempDir()) / ("tornado_no_home_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const char* env : {"-u HOME -u XDG_DATA_HOME", "HOME= XDG_DATA_HOME=relative/data"}) {
        auto r = testing_support::run_command(
            "cd " + dir.string() + " && env " + env +
            " ALSOFT_DRIVERS=null ASAN_OPTIONS=detect_leaks=0 timeout 120 " + TORNADO_BINARY +
            " play test_window_scene " + testing_support::fixtures() + " --frames 3 2>&1");
        EXPECT_TRUE(WIFEXITED(r.status) && WEXITSTATUS(r.status) == 0) << env << "\n" << r.out;
        EXPECT_EQ(count(r.out, "warning: "), 1u) << env << "\n" << r.out;
        EXPECT_NE(r.out.find("preferences in memory"), std::string::npos) << env << "\n" << r.out;
        EXPECT_TRUE(fs::is_empty(dir)) << env;  // nothing made in the working folder
    }
    fs::remove_all(dir);
}

}  // namespace
