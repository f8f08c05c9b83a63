// The rings round a level with a clock: a level without its turn-back ring,
// or without the far edge beyond it, is reported once at its objects; a goal
// breakable past the turn-back ring is reported where it stands.
#include <gtest/gtest.h>

#include "lint_fixture.h"
#include "tools/lint.h"

using namespace lint_test;

namespace {

bool named_like(const json& o, const std::string& prefix) {
    return o.value("name", "").rfind(prefix, 0) == 0;
}

struct EdgeCase {
    const char* name;
    std::function<void(json&)> edit;
    std::string line;
};

const EdgeCase kCases[] = {
    {"no_turn_back_ring",
     [](json& l) {
         remove_objects(l, [](const json& o) { return named_like(o, "Place MIDDLEofnoware"); });
     },
     "content/scenes/LEVEL1.json:/objects: LEVEL1 has no ring of turn-back volumes "
     "(GeneralUpdate.MIDDLEofnoware): the way out from the tornado's start at 0 degrees crosses "
     "none"},
    {"no_far_edge",
     [](json& l) {
         remove_objects(l, [](const json& o) { return named_like(o, "Place LevelReset"); });
     },
     "content/scenes/LEVEL1.json:/objects: LEVEL1 has no ring of far-edge volumes "
     "(GeneralUpdate.LevelReset) beyond its turn-back ring: the way out from the tornado's start "
     "at 0 degrees crosses none past the warning"},
    {"a_gap_in_the_ring",
     [](json& l) {
         // The stretches of the east side the ways out from 75 degrees on cross.
         remove_objects(l, [](const json& o) {
             return named_like(o, "Place MIDDLEofnoware") && o["position"][0] > 200 &&
                    std::abs(o["position"][2].get<double>() + 150) < 60;
         });
     },
     "content/scenes/LEVEL1.json:/objects: LEVEL1 has no ring of turn-back volumes "
     "(GeneralUpdate.MIDDLEofnoware): the way out from the tornado's start at 75 degrees "
     "crosses none"},
    {"a_house_past_the_ring",
     [](json& l) {
         for (json& o : l["objects"])
             if (is_template(o, "House")) {
                 o["position"] = {300, 2.5, 20};
                 break;
             }
     },
     "content/scenes/LEVEL1.json:/objects/13: \"House\": goal breakable \"House\" at (300, 20) "
     "lies beyond the turn-back ring, where the player is told to turn back"},
};

class LintEdges : public testing::TestWithParam<EdgeCase> {};

TEST_P(LintEdges, IsReportedOnce) {
    const EdgeCase& c = GetParam();
    fs::path dir = fixture(std::string("edges_") + c.name, c.edit);
    std::vector<std::string> problems = tools::lint_content(dir.string());
    fs::remove_all(dir);
    ASSERT_EQ(problems.size(), 1u) << joined(problems);
    EXPECT_EQ(problems[0], c.line);
}

INSTANTIATE_TEST_SUITE_P(Lint, LintEdges, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<EdgeCase>& i) {
                             return std::string(i.param.name);
                         });

}  // namespace
