// The content packed into one file plays as the folder does: `tornado pak`
// writes it, `sim` on it ends in the same state as on the folder, `lint` finds it clean,
// and a content error inside it is named by its place in the pack. A damaged
// pack is turned down with its file named.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/run_tornado.h"

namespace {

namespace fs = std::filesystem;
using testing_support::run_tornado;

fs::path fresh_dir(const char* name) {
    fs::path d = fs::path(::testing::TempDir()) / name;
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}

TEST(PackedContent, SimAndLintOnThePackAsOnTheFolder) {
    const fs::path dir = fresh_dir("tornado-pak-content");
    const std::string pak = (dir / "game.pak").string();
    auto made = run_tornado("pak " + pak + " 2>&1");
    ASSERT_EQ(made.status, 0) << made.out;

    const std::string run = "sim LEVEL1 --autopilot --seconds 20 --seed 1 --json 2>/dev/null";
    auto folder = run_tornado(run);
    auto packed = run_tornado(run + " --content " + pak);
    ASSERT_EQ(packed.status, 0) << packed.out;
    const auto hash = [](const std::string& out) {
        const auto at = out.rfind("\"state_hash\":\"");
        return at == std::string::npos ? std::string() : out.substr(at + 14, 16);
    };
    EXPECT_EQ(hash(packed.out).size(), 16u) << packed.out;
    EXPECT_EQ(hash(packed.out), hash(folder.out));

    auto lint = run_tornado("lint --content " + pak + " 2>&1");
    EXPECT_EQ(lint.status, 0) << lint.out;
    EXPECT_NE(lint.out.find("content in " + pak + " is clean"), std::string::npos) << lint.out;
}

TEST(PackedContent, AnErrorInsideIsNamedByItsPlaceInThePack) {
    const fs::path dir = fresh_dir("tornado-pak-broken");
    fs::copy(fs::path(TORNADO_SOURCE_DIR) / "content", dir / "content",
             fs::copy_options::recursive);
    std::ofstream(dir / "content/scenes/LEVEL2.json") << "{\"objects\": [ {\"name\": 3} ]}";
    const std::string pak = (dir / "broken.pak").string();
    ASSERT_EQ(run_tornado("pak " + pak + " --content " + (dir / "content").string()).status, 0);
    auto lint = run_tornado("lint --content " + pak + " 2>&1");
    EXPECT_NE(lint.status, 0);
    EXPECT_NE(lint.out.find(pak + "/scenes/LEVEL2.json:/objects/0/name"), std::string::npos)
        << lint.out;

    std::ofstream(dir / "cut.pak") << "PK\x03\x04 not the rest of a zip";
    auto cut =
        run_tornado("sim LEVEL1 --seconds 1 --content " + (dir / "cut.pak").string() + " 2>&1");
    EXPECT_EQ(WEXITSTATUS(cut.status), 3) << cut.out;
    EXPECT_NE(cut.out.find((dir / "cut.pak").string() + ": "), std::string::npos) << cut.out;
}

}  // namespace
