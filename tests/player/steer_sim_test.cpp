// The headless runner with scripted input drives the tornado through the
// same steering code as a touch: holding FORWARD moves it forward.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>

#include "support/run_tornado.h"

namespace {

TEST(UserControlSim, ScriptedForwardHoldMovesTheTornadoForward) {
    const auto [status, out] = testing_support::run_tornado(
        "sim test_steer --seconds 4 --json --input " + std::string(TORNADO_SOURCE_DIR) +
        "/tests/content/input/steer_forward.txt " + testing_support::fixtures());
    ASSERT_EQ(status, 0) << out;
    std::smatch m;
    const std::regex pos(R"re("tornado_position":\[([-0-9.e]+),([-0-9.e]+),([-0-9.e]+)\])re");
    ASSERT_TRUE(std::regex_search(out, m, pos)) << out;
    const float x = std::stof(m[1]), z = std::stof(m[3]);
    EXPECT_GT(z, 50.0f) << out;  // started at z = 40
    EXPECT_NEAR(x, 0.0f, 0.5f) << out;
}

}  // namespace
