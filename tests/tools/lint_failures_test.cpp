// `tornado lint` never calls content clean when it could not look at it: a
// scene that is a folder, a pipe or a link to a
// device, a shared file that is a folder, a state the HUD plays that is not
// defined. Each is a line naming the file, and exit code 1.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "support/run_tornado.h"

namespace {

namespace fs = std::filesystem;
const fs::path kContent = fs::path(TORNADO_SOURCE_DIR) / "content";

// The shipped content copied whole into a fresh folder.
void copy_content(const fs::path& dir) {
    fs::copy(kContent, dir, fs::copy_options::recursive);
}

struct LintFailure {
    const char* name;
    std::function<void(const fs::path& dir)> make;  // builds the content folder at `dir`
    std::string says;                               // part of a reported line
};

const LintFailure kFailures[] = {
    {"empty_folder", [](const fs::path& d) { fs::create_directories(d); },
     ": no scenes/*.json or templates/*.json"},
    {"level_is_a_folder",
     [](const fs::path& d) {
         copy_content(d);
         fs::remove(d / "scenes/LEVEL2.json");
         fs::create_directories(d / "scenes/LEVEL2.json");
     },
     "content/scenes/LEVEL2.json: cannot read the file: is a directory"},
    {"level_is_a_pipe",
     [](const fs::path& d) {
         copy_content(d);
         fs::remove(d / "scenes/LEVEL2.json");
         mkfifo((d / "scenes/LEVEL2.json").c_str(), 0600);
     },
     "content/scenes/LEVEL2.json: cannot read the file: is a named pipe"},
    {"level_links_to_dev_zero",
     [](const fs::path& d) {
         copy_content(d);
         fs::remove(d / "scenes/LEVEL2.json");
         fs::create_symlink("/dev/zero", d / "scenes/LEVEL2.json");
     },
     "content/scenes/LEVEL2.json: cannot read the file: is a character device"},
    {"template_is_a_folder",
     [](const fs::path& d) {
         copy_content(d);
         fs::create_directories(d / "templates/Spare.json");
     },
     "content/templates/Spare.json: cannot read the file: is a directory"},
    {"materials_is_a_folder",
     [](const fs::path& d) {
         copy_content(d);
         fs::rename(d / "materials.json", d / "materials_old");
         fs::create_directories(d / "materials.json");
     },
     "content/materials.json: cannot read the file: is a directory"},
    {"hud_state_missing",
     [](const fs::path& d) {
         copy_content(d);
         nlohmann::json states = nlohmann::json::parse(std::ifstream(d / "animations.json"));
         states.erase("BigTextin");
         std::ofstream(d / "animations.json") << states.dump(1);
     },
     "content/animations.json:/BigTextin: no animation state \"BigTextin\""},
};

class LintFails : public testing::TestWithParam<LintFailure> {};

TEST_P(LintFails, ReportsTheFileAndExits1) {
    const LintFailure& c = GetParam();
    fs::path dir = fs::temp_directory_path() /
                   ("tornado_lint_fail_" + std::string(c.name) + "_" + std::to_string(getpid()));
    fs::remove_all(dir);
    c.make(dir);
    auto r = testing_support::run_tornado("lint --content " + dir.string() + " 2>&1");
    fs::remove_all(dir);
    EXPECT_TRUE(WIFEXITED(r.status) && WEXITSTATUS(r.status) == 1) << r.out;
    // The files are named under the folder --content named.
    std::string says = c.says;
    if (says.rfind("content/", 0) == 0) says = dir.string() + says.substr(7);
    EXPECT_NE(r.out.find(says), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("clean"), std::string::npos) << r.out;
}

INSTANTIATE_TEST_SUITE_P(Lint, LintFails, testing::ValuesIn(kFailures),
                         [](const testing::TestParamInfo<LintFailure>& i) {
                             return std::string(i.param.name);
                         });

}  // namespace
