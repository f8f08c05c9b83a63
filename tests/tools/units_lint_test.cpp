// Lint's checks for the player's units and the records: one Heathbar per
// scene (its vitals are shared), a "Health" pick-up wherever a unit carries
// vitals, and no "timer" finish line where the clock counts down.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "lint_fixture.h"
#include "tools/lint.h"

using namespace lint_test;

namespace {

// Runs a table of level edits through lint and checks whether one exact line is among the problems
// it returns. The edit comes first, and the expected line is computed from the edited JSON,
// because it names the index of an object the edit has appended. Helper functions build those
// objects. A row with reported set to false holds the same wording as a reported one, so that its
// absence means something.
struct UnitsCase {
    const char* name;
    std::function<void(json&)> edit;
    std::function<std::string(const json&)>
        expected;   // the line lint prints, from the edited level
    bool reported;  // false: no line of that kind may be printed
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// UnitsCase; a failing case then prints its name instead of raw bytes.
[[maybe_unused]] void PrintTo(const UnitsCase& c, std::ostream* os) {
    *os << c.name;
}

json with_heathbar(const char* name) {
    return {{"name", name}, {"components", json::array({{{"type", "Heathbar"}}})}};
}

// Meets both conditions in kNoPickUp, the tag and the trigger volume.
json health_crate() {
    return {{"name", "Crate"},
            {"tag", "Health"},
            {"position", {0, 30, 60}},
            {"components", json::array({{{"type", "SphereCollider"}, {"is_trigger", true}}})}};
}

const char* const kNoPickUp =
    ": LEVEL1's unit carries vitals (Heathbar) but no \"Health\" pick-up (an object tagged "
    "\"Health\" with a trigger volume) can mend it";

json finish_line() {
    return {{"name", "Finish"},
            {"tag", "timer"},
            {"position", {0, 0, 60}},
            {"components", json::array({{{"type", "BoxCollider"}, {"is_trigger", true}}})}};
}

// "/objects/N: "NAME"" of the last top-level object.
std::string last(const json& level) {
    // Needs at least one object, since the unsigned size would wrap at zero; the edits here all
    // append one. With five objects, the last being Jet, the result is /objects/4: "Jet".
    const std::size_t n = level["objects"].size() - 1;
    return "/objects/" + std::to_string(n) + ": \"" +
           level["objects"][n]["name"].get<std::string>() + "\"";
}

class LintUnits : public ::testing::TestWithParam<UnitsCase> {};

TEST_P(LintUnits, Reports) {
    const UnitsCase& c = GetParam();
    json edited;
    fs::path dir = fixture(c.name, [&](json& l) {
        c.edit(l);
        // Copied after the edit, so that last() sees the appended objects once the callback has
        // returned.
        edited = l;
    });
    std::vector<std::string> problems = tools::lint_content(dir.string());
    fs::remove_all(dir);
    const std::string expected = "content/scenes/LEVEL1.json:" + c.expected(edited);
    bool found = false;
    // Only a whole-line match counts, and other problems are tolerated. That matters: the edit of
    // OneHeathbar is also that of AUnitWithNoHealthPickUp, so it does yield a pick-up line.
    for (auto& p : problems) found = found || p == expected;
    EXPECT_EQ(found, c.reported) << "expected " << (c.reported ? "" : "no ") << expected
                                 << "\ngot:\n"
                                 << joined(problems);
}

INSTANTIATE_TEST_SUITE_P(
    Lint, LintUnits,
    ::testing::Values(
        UnitsCase{"SecondHeathbar",
                  [](json& l) {
                      l["objects"].push_back(with_heathbar("Jet"));
                      l["objects"].push_back(with_heathbar("Jet2"));
                  },
                  [](const json& l) { return last(l) + ": LEVEL1 has a second Heathbar"; }, true},
        UnitsCase{"OneHeathbar", [](json& l) { l["objects"].push_back(with_heathbar("Jet")); },
                  [](const json& l) { return last(l) + ": LEVEL1 has a second Heathbar"; }, false},
        UnitsCase{"AUnitWithNoHealthPickUp",
                  [](json& l) { l["objects"].push_back(with_heathbar("Jet")); },
                  [](const json& l) { return last(l) + kNoPickUp; }, true},
        UnitsCase{"AUnitWithAHealthPickUp",
                  [](json& l) {
                      // The crate goes in first so that the unit stays the last object. In the
                      // other order last() would name the crate, and the line would be absent
                      // whatever lint said of the unit.
                      l["objects"].push_back(health_crate());
                      l["objects"].push_back(with_heathbar("Jet"));
                  },
                  [](const json& l) { return last(l) + kNoPickUp; }, false},
        UnitsCase{
            "FinishLineInACountdownLevel", [](json& l) { l["objects"].push_back(finish_line()); },
            [](const json& l) {
                return last(l) +
                       ": LEVEL1 counts its clock down but holds a finish line (tag \"timer\")";
            },
            true},
        UnitsCase{
            "FinishLineSwitchedOff",
            [](json& l) {
                json f = finish_line();
                // Set before push_back, which stores a copy of the object.
                f["active"] = false;
                l["objects"].push_back(f);
            },
            [](const json& l) {
                return last(l) +
                       ": LEVEL1 counts its clock down but holds a finish line (tag \"timer\")";
            },
            false},
        UnitsCase{
            "FinishLineInACountingUpLevel",
            [](json& l) {
                // Only the clock's direction differs from FinishLineInACountdownLevel; the finish
                // line appended is the same.
                edit_controller(l["objects"], [](json& o) {
                    o["components"][0].erase("CountDOWNtimer");
                    o["components"][0]["Normaltimer"] = true;
                });
                l["objects"].push_back(finish_line());
            },
            [](const json& l) {
                return last(l) +
                       ": LEVEL1 counts its clock down but holds a finish line (tag \"timer\")";
            },
            false}),
    [](const ::testing::TestParamInfo<UnitsCase>& i) { return std::string(i.param.name); });

}  // namespace
