// The level checks of `tornado lint`: the shipped levels pass, and a level
// that lacks a bonus set or holds too few houses for its goal is reported
// with its file, its JSON pointer and what is missing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <sstream>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "tools/lint.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const std::string kContent = std::string(TORNADO_SOURCE_DIR) + "/content";

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (auto& l : lines) out += l + "\n";
    return out;
}

// A copy of the shared content files and templates in a fresh folder, with
// one scene: LEVEL1 as shipped, changed by `edit`.
fs::path fixture(const std::string& name, const std::function<void(json&)>& edit) {
    fs::path dir = fs::temp_directory_path() / ("tornado_lint_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "scenes");
    for (const char* f : {"project.json", "materials.json", "animations.json", "sounds.json",
                          "materials", "animations", "sounds"})
        if (fs::exists(fs::path(kContent) / f))
            fs::copy(fs::path(kContent) / f, dir / f, fs::copy_options::recursive);
    fs::copy(fs::path(kContent) / "templates", dir / "templates", fs::copy_options::recursive);
    std::ifstream in(fs::path(kContent) / "scenes" / "LEVEL1.json");
    json level = json::parse(in);
    edit(level);
    std::ofstream(dir / "scenes" / "LEVEL1.json") << level.dump(1);
    return dir;
}

// Removes top-level objects (and objects inside the bonus sets, when asked)
// for which `drop` holds.
void remove_objects(json& level, const std::function<bool(const json&)>& drop) {
    json& objects = level["objects"];
    for (auto it = objects.begin(); it != objects.end();) {
        if (drop(*it)) it = objects.erase(it);
        else ++it;
    }
}

bool is_template(const json& o, const char* t) { return o.contains("template") && o["template"] == t; }

}  // namespace

TEST(LintLevels, ShippedContentIsClean) {
    std::vector<std::string> problems = tools::lint_content(kContent);
    EXPECT_TRUE(problems.empty()) << joined(problems);
}

struct BrokenLevel {
    const char* name;
    std::function<void(json&)> edit;
    const char* expected;  // the line lint must print, in full
};

// Failures name the case.
[[maybe_unused]] void PrintTo(const BrokenLevel& c, std::ostream* os) {
    *os << c.name;
}

class LintBrokenLevel : public ::testing::TestWithParam<BrokenLevel> {};

TEST_P(LintBrokenLevel, IsReportedWithFileAndPointer) {
    const BrokenLevel& c = GetParam();
    fs::path dir = fixture(c.name, c.edit);
    std::vector<std::string> problems = tools::lint_content(dir.string());
    fs::remove_all(dir);
    bool found = false;
    for (auto& p : problems) found = found || p == c.expected;
    EXPECT_TRUE(found) << "expected: " << c.expected << "\ngot:\n" << joined(problems);
}

INSTANTIATE_TEST_SUITE_P(
    Lint, LintBrokenLevel,
    ::testing::Values(
        BrokenLevel{"MissingBonusSet",
                    [](json& l) { remove_objects(l, [](const json& o) { return o.value("name", "") == "STUFFHOLER1 (3)"; }); },
                    "content/scenes/LEVEL1.json:/objects: LEVEL1 has no active object named \"STUFFHOLER1 (3)\""},
        BrokenLevel{"TooFewHouses",
                    [](json& l) {
                        // Keep two houses outside the bonus sets; the goal asks for three.
                        int kept = 0;
                        remove_objects(l, [&](const json& o) { return is_template(o, "House") && ++kept > 2; });
                    },
                    "content/scenes/LEVEL1.json:/objects: LEVEL1 holds 2 breakables scoring House outside the "
                    "bonus sets; its goal asks for 3"},
        BrokenLevel{"ControllerOfAnotherLevel",
                    [](json& l) {
                        for (json& o : l["objects"])
                            if (o.value("name", "") == "Tornado")
                                for (json& c : o["children"])
                                    if (c.value("name", "") == "COUNTDOWNcontrol") {
                                        c["components"][0].erase("L1");
                                        c["components"][0]["L2"] = true;
                                    }
                    },
                    "content/scenes/LEVEL1.json:/objects/0: \"Tornado/COUNTDOWNcontrol\": Countdown of LEVEL1 does not set L1"},
        BrokenLevel{"SteeringOfAnotherLevel",
                    [](json& l) {
                        json& uc = l["objects"][0]["overrides"]["UserControl"];
                        uc.erase("L1");
                        uc["L3"] = true;
                    },
                    "content/scenes/LEVEL1.json:/objects/0: \"Tornado\": UserControl of LEVEL1 sets L3 (another level)"}),
    [](const ::testing::TestParamInfo<BrokenLevel>& i) { return std::string(i.param.name); });
