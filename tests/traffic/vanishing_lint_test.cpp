// Lint counts no vanishing vehicle towards a level's goals: a level that meets
// a goal only with breakables that a MoveVehicle removes after a while is
// reported, one that meets it without them is not.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "tools/lint.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const std::string kContent = std::string(TORNADO_SOURCE_DIR) + "/content";

// The shipped content in a fresh folder with LEVEL1 changed by `edit`.
fs::path level_copy(const std::string& name, const std::function<void(json&)>& edit) {
    fs::path dir =
        fs::temp_directory_path() / ("tornado_vanish_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::copy(kContent, dir, fs::copy_options::recursive);
    std::ifstream in(dir / "scenes" / "LEVEL1.json");
    json level = json::parse(in);
    in.close();
    edit(level);
    std::ofstream(dir / "scenes" / "LEVEL1.json") << level.dump(1);
    return dir;
}

// The first `n` houses of LEVEL1 drive off as vehicles (or aircraft).
void make_houses_vanish(json& level, int n, const char* role) {
    for (json& o : level["objects"])
        if (o.value("template", "") == "House" && n-- > 0)
            o["components"] = json::array({json{{"type", "MoveVehicle"}, {role, true}}});
}

std::vector<std::string> lint_with(const std::string& name,
                                   const std::function<void(json&)>& edit) {
    fs::path dir = level_copy(name, edit);
    std::vector<std::string> problems = tools::lint_content(dir.string());
    fs::remove_all(dir);
    return problems;
}

// The file is named from wherever the content folder is: compare the ends.
const std::string kShort =
    "scenes/LEVEL1.json:/objects: LEVEL1 meets its House goal of 3 only with 3 vanishing vehicles "
    "(MoveVehicle); 2 breakables stay";

bool has(const std::vector<std::string>& lines, const std::string& line) {
    for (auto& l : lines)
        if (l.size() >= line.size() && l.compare(l.size() - line.size(), line.size(), line) == 0)
            return true;
    return false;
}

TEST(LintVanishingVehicles, AGoalMetOnlyWithVanishingVehiclesIsReported) {
    auto problems = lint_with("vehicles", [](json& l) { make_houses_vanish(l, 3, "Vehicle"); });
    EXPECT_TRUE(has(problems, kShort));
}

TEST(LintVanishingVehicles, AircraftVanishToo) {
    auto problems = lint_with("aircraft", [](json& l) { make_houses_vanish(l, 3, "Plane"); });
    EXPECT_TRUE(has(problems, kShort));
}

TEST(LintVanishingVehicles, AGoalMetByBreakablesThatStayIsNotReported) {
    auto problems = lint_with("enough", [](json& l) { make_houses_vanish(l, 2, "Vehicle"); });
    for (auto& p : problems) EXPECT_EQ(p.find("vanishing"), std::string::npos) << p;
}

}  // namespace
