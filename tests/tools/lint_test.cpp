// The level checks of `tornado lint`: the shipped levels pass, and a level
// that lacks a bonus set or a name the game looks up, or holds too few houses
// for its goal, is reported with its file, its JSON pointer and what is missing.
#include "tools/lint.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "lint_fixture.h"

using namespace lint_test;

// Lints the source tree's content where it lies, while the broken cases below each lint a copy
// with LEVEL1 edited. It is also their baseline: with no problems in the shipped levels, a line
// reported for a case comes from its edit or from the cut-down copy.
TEST(LintLevels, ShippedContentIsClean) {
    std::vector<std::string> problems = tools::lint_content(kContent);
    EXPECT_TRUE(problems.empty()) << joined(problems);
}

struct BrokenLevel {
    const char* name;
    // Changes the parsed LEVEL1 in memory; fixture() writes the result into the copy, so the
    // shipped file stays as it is.
    std::function<void(json&)> edit;
    const char* expected;  // the line lint must print, in full
};

// Failures name the case.
[[maybe_unused]] void PrintTo(const BrokenLevel& c, std::ostream* os) {
    *os << c.name;
}

class LintBrokenLevel : public ::testing::TestWithParam<BrokenLevel> {};

// Asks only that the expected line is among those reported, since one edit may break more than one
// rule. The folder is removed before the check, so a failed case leaves nothing behind, and the
// message then prints the lines lint gave.
TEST_P(LintBrokenLevel, IsReportedWithFileAndPointer) {
    const BrokenLevel& c = GetParam();
    fs::path dir = fixture(c.name, c.edit);
    std::vector<std::string> problems = tools::lint_content(dir.string());
    fs::remove_all(dir);
    bool found = false;
    // Compares whole lines, so a changed pointer or wording fails the case even if the rest
    // matches. Once a match is found, later lines cannot undo it.
    for (auto& p : problems) found = found || p == c.expected;
    EXPECT_TRUE(found) << "expected: " << c.expected << "\ngot:\n" << joined(problems);
}

// The last argument turns each case's name into its test name, so names must be unique and hold
// only letters, digits and underscores. The same name goes into the fixture's folder name.
INSTANTIATE_TEST_SUITE_P(
    Lint, LintBrokenLevel,
    ::testing::Values(
        BrokenLevel{"MissingBonusSet",
                    [](json& l) {
                        // With the object gone there is nothing to point at, so the expected
                        // pointer is the level's /objects as a whole.
                        remove_objects(l, [](const json& o) {
                            return o.value("name", "") == "STUFFHOLER1 (3)";
                        });
                    },
                    "content/scenes/LEVEL1.json:/objects: LEVEL1 has no active object named "
                    "\"STUFFHOLER1 (3)\""},
        BrokenLevel{"TooFewHouses",
                    [](json& l) {
                        // Keep two houses outside the bonus sets; the goal asks for three.
                        int kept = 0;
                        remove_objects(l, [&](const json& o) {
                            // The counter moves only for houses, because && stops at other
                            // objects. The first two give 1 > 2 and 2 > 2, both false, and stay;
                            // the third gives 3 > 2 and is dropped, as are those after it. This
                            // relies on remove_objects calling the test once for each object. It
                            // looks at top-level objects only, so houses nested inside a bonus set
                            // are not touched.
                            return is_template(o, "House") && ++kept > 2;
                        });
                    },
                    "content/scenes/LEVEL1.json:/objects: LEVEL1 holds 2 breakables scoring House "
                    "outside the "
                    "bonus sets; its goal asks for 3"},
        BrokenLevel{"ControllerOfAnotherLevel",
                    [](json& l) {
                        // Looks for the controller directly under the Tornado, not at any depth as
                        // edit_controller does. The expected pointer stops at the top-level
                        // object, /objects/0, and the quoted path names the child.
                        for (json& o : l["objects"])
                            if (o.value("name", "") == "Tornado")
                                for (json& c : o["children"])
                                    if (c.value("name", "") == "COUNTDOWNcontrol") {
                                        // Index 0 must be the Countdown component. Dropping L1 is
                                        // what brings the expected line; a line about L2, if there
                                        // is one, does not matter to this case.
                                        c["components"][0].erase("L1");
                                        c["components"][0]["L2"] = true;
                                    }
                    },
                    "content/scenes/LEVEL1.json:/objects/0: \"Tornado/COUNTDOWNcontrol\": "
                    "Countdown of LEVEL1 does not set L1"},
        BrokenLevel{"SteeringOfAnotherLevel",
                    [](json& l) {
                        // Takes the Tornado to be the first object, which the expected /objects/0
                        // depends on as well. Here the line to match is about the wrong switch
                        // being set, where the Countdown case matches the missing one.
                        json& uc = l["objects"][0]["overrides"]["UserControl"];
                        uc.erase("L1");
                        uc["L3"] = true;
                    },
                    "content/scenes/LEVEL1.json:/objects/0: \"Tornado\": UserControl of LEVEL1 "
                    "sets L3 (another level)"},
        // Names the game's components declare they look up.
        BrokenLevel{"MissingSmallPopUpsSecondLine",
                    [](json& l) { rename(l["objects"], "DesplayTextSMALL2"); },
                    "content/scenes/LEVEL1.json:/objects: LEVEL1 has no active object named "
                    "\"DesplayTextSMALL2\""},
        BrokenLevel{"MissingDebrisParticleSet",
                    [](json& l) { rename(l["objects"], "PlasticPaper"); },
                    "content/scenes/LEVEL1.json:/objects: LEVEL1 has no active object named "
                    "\"PlasticPaper\""},
        BrokenLevel{"MissingTickMark", [](json& l) { rename(l["objects"], "TickAnimation6"); },
                    "content/scenes/LEVEL1.json:/objects: LEVEL1 has no active object named "
                    "\"TickAnimation6\""},
        BrokenLevel{"MissingShownHudLine",
                    [](json& l) {
                        // The shipped level passes without a "BarnText" because nothing there
                        // shows that line. Turning the switch on makes the name needed, and the
                        // report names the switch as the reason.
                        edit_controller(l["objects"],
                                        [](json& o) { o["components"][0]["Barntextbool"] = true; });
                    },
                    "content/scenes/LEVEL1.json:/objects: LEVEL1 shows Barntextbool but has no "
                    "active object named "
                    "\"BarnText\""},
        BrokenLevel{"ControllerWithoutCountdown",
                    [](json& l) {
                        // Empties the component list but leaves the object and its name, so the
                        // lookup by name still succeeds and the missing Countdown itself must be
                        // noticed.
                        edit_controller(l["objects"],
                                        [](json& o) { o["components"] = json::array(); });
                    },
                    "content/scenes/LEVEL1.json:/objects/0: \"Tornado/COUNTDOWNcontrol\": "
                    "\"COUNTDOWNcontrol\" "
                    "carries no Countdown component"},
        BrokenLevel{"CountdownFromZero",
                    [](json& l) {
                        // Zero is the boundary of the rule: a clock that starts there has no time
                        // to count down.
                        edit_controller(l["objects"],
                                        [](json& o) { o["components"][0]["SetTIMEtogo"] = 0; });
                    },
                    "content/scenes/LEVEL1.json:/objects/0: \"Tornado/COUNTDOWNcontrol\": "
                    "Countdown.SetTIMEtogo is 0: a clock counting down from there ends the level "
                    "at its first step"},
        BrokenLevel{"CountdownFromMinusOne",
                    [](json& l) {
                        // A value below zero is refused like zero itself, so a check for equality
                        // with 0 would not be enough. The line must print the value as -1.
                        edit_controller(l["objects"],
                                        [](json& o) { o["components"][0]["SetTIMEtogo"] = -1; });
                    },
                    "content/scenes/LEVEL1.json:/objects/0: \"Tornado/COUNTDOWNcontrol\": "
                    "Countdown.SetTIMEtogo is -1: a clock counting down from there ends the level "
                    "at its first step"}),
    [](const ::testing::TestParamInfo<BrokenLevel>& i) { return std::string(i.param.name); });
