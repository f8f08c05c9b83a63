// `tornado sim` ends with a hash of the final state (bodies, tally, clock).
// One short level run is pinned here, so a change to what a run does, or to
// whether it repeats, fails this test.
//
// When a deliberate change alters the run (content, physics, a behaviour, the
// autopilot), re-pin: run
//   ./build/dev/tornado sim LEVEL1 --autopilot --seconds 20 --seed 1 --json | tail -n 1
// check that the figures on that line are what the change should give, and
// copy its "state_hash" into kPinned.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "support/run_tornado.h"

namespace {

const char* const kPinned = "92292c71ff7d7c73";
const char* const kRun = "sim LEVEL1 --autopilot --seconds 20 --seed 1";

std::string hash_in(const std::string& out, const std::regex& pattern) {
    std::smatch m;
    return std::regex_search(out, m, pattern) ? m[1].str() : "";
}

TEST(StateHash, PinnedForOneLevelRunAndTheSameInTextAndJson) {
    const std::regex json_hash(R"re("state_hash":"([0-9a-f]{16})"\}\s*$)re");
    const std::regex text_hash(R"re(state_hash = ([0-9a-f]{16})\s*$)re");
    auto json = testing_support::run_tornado(std::string(kRun) + " --json 2>/dev/null");
    auto text = testing_support::run_tornado(std::string(kRun) + " 2>/dev/null");
    ASSERT_EQ(json.status, 0) << json.out;
    ASSERT_EQ(text.status, 0) << text.out;
    // The hash ends the output, as the last field of the last line.
    EXPECT_EQ(hash_in(json.out, json_hash), kPinned) << json.out.substr(json.out.rfind('{'));
    EXPECT_EQ(hash_in(text.out, text_hash), kPinned)
        << text.out.substr(text.out.size() > 400 ? text.out.size() - 400 : 0);
}

TEST(StateHash, OneFrameLessEndsInAnotherState) {
    const std::regex json_hash(R"re("state_hash":"([0-9a-f]{16})")re");
    auto a = testing_support::run_tornado(
        "sim LEVEL1 --autopilot --seconds 19.98 --seed 1 --json 2>/dev/null");
    ASSERT_EQ(a.status, 0);
    std::string h = hash_in(a.out, json_hash);
    EXPECT_EQ(h.size(), 16u);
    EXPECT_NE(h, kPinned);
}

}  // namespace
