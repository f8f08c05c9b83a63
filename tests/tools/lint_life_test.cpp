// Rules about what comes and goes in a level: a shell, casing, effect or
// wreck template without a clean-up component on its root is reported with
// its file, the place for the component and the field that brings it into
// being; a "Ground" slab on a vehicle's way is reported at the vehicle.
#include <gtest/gtest.h>

#include <fstream>

#include "lint_fixture.h"
#include "tools/lint.h"

using namespace lint_test;

namespace {

// The shipped content with template `name` changed by `edit`.
fs::path template_fixture(const std::string& name, const std::function<void(json&)>& edit) {
    fs::path dir = fixture("cleanup_" + name, [](json&) {});
    const fs::path file = dir / "templates" / (name + ".json");
    std::ifstream in(file);
    json t = json::parse(in);
    in.close();
    edit(t);
    std::ofstream(file) << t.dump(1);
    return dir;
}

}  // namespace

TEST(LintCleanup, AMuzzleFlashThatStaysIsReported) {
    fs::path dir = template_fixture("AAMuzzleFlash", [](json& t) {
        json kept = json::array();
        for (json& c : t["components"])
            if (c["type"] != "DeleteObjecttimer") kept.push_back(c);
        t["components"] = kept;
    });
    std::vector<std::string> problems = tools::lint_content(dir.string());
    fs::remove_all(dir);
    const std::string expected =
        "content/templates/AAMuzzleFlash.json:/components: template \"AAMuzzleFlash\" is brought "
        "into being "
        "(TurretfireAAA.particleTemplate in content/templates/AAGun.json) but nothing removes it: "
        "give its root a "
        "clean-up component (DeleteObjecttimer)";
    ASSERT_EQ(problems.size(), 1u) << joined(problems);
    EXPECT_EQ(problems[0], expected);
}

TEST(LintGroundSlabs, ASlabOnAVehiclesWayIsReportedAtTheVehicle) {
    std::size_t index = 0;
    fs::path dir = fixture("slab_on_way", [&](json& l) {
        json& objects = l["objects"];
        // A car driving east at 4 m/s covers 123 m; the slab lies 60 m ahead.
        objects.push_back({{"template", "TrafficCar"},
                           {"name", "TrafficCar"},
                           {"position", {0, 0, -100}},
                           {"overrides", {{"MoveVehicle", {{"Speedlow", 4}, {"SpeedHigh", 4}}}}}});
        index = objects.size() - 1;
        objects.push_back(
            {{"name", "GroundSlab"},
             {"tag", "Ground"},
             {"position", {60, 0, -101}},
             {"components",
              {{{"type", "BoxCollider"}, {"is_trigger", true}, {"size", {10, 1, 10}}}}}});
        // One off its way is left alone.
        objects.push_back(
            {{"name", "GroundSlab (1)"},
             {"tag", "Ground"},
             {"position", {60, 0, -140}},
             {"components",
              {{{"type", "BoxCollider"}, {"is_trigger", true}, {"size", {10, 1, 10}}}}}});
    });
    std::vector<std::string> problems = tools::lint_content(dir.string());
    fs::remove_all(dir);
    const std::string expected =
        "content/scenes/LEVEL1.json:/objects/" + std::to_string(index) +
        ": \"TrafficCar\": \"TrafficCar\" drives onto the \"Ground\" slab \"GroundSlab\" "
        "within its 30.8 s and stops there for good";
    ASSERT_EQ(problems.size(), 1u) << joined(problems);
    EXPECT_EQ(problems[0], expected);
}
