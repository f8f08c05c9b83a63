// `tornado lint` never calls content clean when it could not look at it: a
// scene that is a folder, a pipe or a link to a
// device, a shared file that is a folder, a state the HUD plays that is not
// defined. Each is a line naming the file, and exit code 1.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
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
    std::size_t at_most = 0;                        // lines lint may print (0: any number)
};

// The shipped project settings with one key changed.
void set_project_key(const fs::path& d, const char* key, const nlohmann::json& value) {
    nlohmann::json p = nlohmann::json::parse(std::ifstream(d / "project.json"));
    p[key] = value;
    std::ofstream(d / "project.json") << p.dump(1);
}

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
    // The scenes the game loads by name are there.
    {"level_deleted",
     [](const fs::path& d) {
         copy_content(d);
         fs::remove(d / "scenes/LEVEL2.json");
     },
     "MenuControl loads scene \"LEVEL2\", and there is no scenes/LEVEL2.json"},
    {"start_scene_unknown",
     [](const fs::path& d) {
         copy_content(d);
         set_project_key(d, "start_scene", "NoSuchScene");
     },
     "content/project.json:/start_scene: the game starts in scene \"NoSuchScene\", and there is "
     "no scenes/NoSuchScene.json",
     2},
    // What everything stands on is one error naming it, without the follow-ons.
    {"project_missing",
     [](const fs::path& d) {
         copy_content(d);
         fs::remove(d / "project.json");
     },
     "content/project.json: no project settings", 2},
    {"project_cut_short",
     [](const fs::path& d) {
         copy_content(d);
         std::ifstream in(d / "project.json");
         std::string text((std::istreambuf_iterator<char>(in)), {});
         std::ofstream(d / "project.json", std::ios::trunc) << text.substr(0, text.size() / 2);
     },
     "content/project.json:", 2},
    {"templates_a_file",
     [](const fs::path& d) {
         copy_content(d);
         fs::remove_all(d / "templates");
         std::ofstream(d / "templates") << "{}";
     },
     "content/templates: not a folder", 2},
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
    // The problems, and the count line after them.
    if (c.at_most > 0) {
        EXPECT_LE(static_cast<std::size_t>(std::count(r.out.begin(), r.out.end(), '\n')), c.at_most)
            << r.out;
    }
}

INSTANTIATE_TEST_SUITE_P(Lint, LintFails, testing::ValuesIn(kFailures),
                         [](const testing::TestParamInfo<LintFailure>& i) {
                             return std::string(i.param.name);
                         });

}  // namespace
