// The engine and the game ask the system for nothing themselves: content
// reads and listings, the store's place, the environment and links all go
// through the Host (platform/host.h), so a phone build swaps the host and
// nothing else. Only the desktop host (sdl/), the standard library's
// (headless/) and the command (app/) may make these calls.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

TEST(SystemCalls, OnlyTheHostsAskTheSystem) {
    const fs::path src = fs::path(TORNADO_SOURCE_DIR) / "src";
    const std::vector<std::string> calls = {"/proc/",  "posix_spawn",        "XDG_",   "xdg-open",
                                            "getenv(", "directory_iterator", "waitpid"};
    const std::vector<std::string> hosts = {"platform/sdl/", "platform/headless/",
                                            "platform/gl/",  "platform/openal/",
                                            "app/",          "tools/"};
    std::size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        if (!entry.is_regular_file()) continue;
        const std::string rel = fs::relative(entry.path(), src).generic_string();
        bool host = false;
        for (const std::string& h : hosts) host = host || rel.rfind(h, 0) == 0;
        if (host) continue;
        ++files;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        for (const std::string& c : calls)
            EXPECT_EQ(text.str().find(c), std::string::npos) << rel << " calls " << c;
    }
    EXPECT_GT(files, 100u);  // the walk found the sources
}

}  // namespace
