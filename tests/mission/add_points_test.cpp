// Point sources adding to the mission tally, and the tally the sim reports.
#include "mission/add_points.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>

#include "game/figures.h"
#include "mission/level_score_total.h"
#include "mission_fixture.h"
#include "platform/content/content.h"
#include "platform/scene.h"
#include "support/run_tornado.h"

using namespace mission_test;

namespace {

// The tally lives in static members of Countdown and outlasts an engine, so it is cleared before
// and after each test. Without that, counts would leak into the next test in the same process.
class AddPointsTest : public ::testing::Test {
  protected:
    void SetUp() override { Countdown::reset_all(); }
    void TearDown() override { Countdown::reset_all(); }
};

TEST_F(AddPointsTest, ADebrisCopyAddsItsPointsOnce) {
    auto eng = testing_support::make_engine();
    load_level(*eng, nlohmann::json::object());
    eng->frame();
    engine::ContentErrors errors;
    const auto* def = eng->content().template_def("test_broken_house", errors);
    ASSERT_NE(def, nullptr);
    // The copy is made after the first frame, when the level's controller is already running, so
    // its points stay in the tally. Two seconds then pass to show that it adds once and not on
    // every frame.
    eng->scene()->instantiate(*def, {0, 0, 0}, {1, 0, 0, 0});
    eng->run_for(2);
    EXPECT_EQ(Countdown::Damagescore, 20);
    EXPECT_EQ(Countdown::House, 1);
}

TEST_F(AddPointsTest, FlagsAddSingalpointToEachCounter) {
    auto eng = testing_support::make_engine();
    load_level(*eng, nlohmann::json::object());
    eng->frame();
    auto& o = eng->scene()->create_object("Wreck");
    // The fields are set before bring_into_being, so they are in place when the source starts
    // adding.
    auto& p = o.add_component<AddPoints>();
    p.Car = p.Truck = p.Tracktor = p.Harvester = true;
    p.Singalpoint = 2;
    p.PointVALUE = 5;
    eng->scene()->bring_into_being(o);
    eng->run_for(0.1);
    EXPECT_EQ(Countdown::Car, 2);
    EXPECT_EQ(Countdown::Truck, 2);
    EXPECT_EQ(Countdown::Tracktor, 2);
    EXPECT_EQ(Countdown::Harvester, 2);
    EXPECT_EQ(Countdown::House, 0);
    // Singalpoint goes to every flagged counter, but PointVALUE is added once per source: 5 here,
    // not 4 x 5 = 20.
    EXPECT_EQ(Countdown::Damagescore, 5);
}

TEST_F(AddPointsTest, ASourceStartingBeforeTheControllerKeepsOnlyItsCounts) {
    auto scene = fixture_scene();
    nlohmann::json wreck = nlohmann::json::parse(
        R"({"name": "Early wreck", "components": [{"type": "AddPoints", "House": true, "PointVALUE": 20}]})");
    // Placed first in the list, the wreck starts ahead of the controller. Its House count survives
    // the controller's start, but its 20 points don't.
    scene["objects"].insert(scene["objects"].begin(), wreck);
    auto eng = testing_support::make_engine();
    load_level(*eng, nlohmann::json::object(), scene);
    eng->run_for(0.5);
    EXPECT_EQ(Countdown::House, 1);
    EXPECT_EQ(Countdown::Damagescore, 0);
}

TEST_F(AddPointsTest, LevelScoreTotalCountsUpToTheRecordedTime) {
    const struct {
        float recorded;
        const char* shown;
    } cases[] = {{0, "0"}, {3.4f, "4"}};
    // The label stops at the first whole number that isn't below the recorded time, so 3.4 shows
    // as 4 and 0 stays at 0. The time is set before the scene loads, and two seconds are enough to
    // finish counting.
    for (auto& k : cases) {
        Countdown::fastesttime = k.recorded;
        auto eng = testing_support::make_engine();
        ASSERT_TRUE(testing_support::load_inline_scene(
            *eng, "test_results",
            R"({"objects": [{"name": "Total", "components": [{"type": "Label"}, {"type": "LevelScoreTotal"}]}]})"));
        eng->run_for(2);
        EXPECT_EQ(text_of(*eng, "Total"), k.shown);
    }
}

TEST_F(AddPointsTest, FiguresReportTheTally) {
    Countdown::Damagescore = 80;
    Countdown::House = 3;
    auto f = game_figures();
    // Counters at zero are left out: of all the categories only House appears, between the damage
    // points and the recorded time. A second counter above zero would shift the indexes below.
    ASSERT_EQ(f.size(), 3u);
    EXPECT_EQ(f[0], (std::pair<std::string, double>{"Damagescore", 80}));
    EXPECT_EQ(f[1], (std::pair<std::string, double>{"House", 3}));
    EXPECT_EQ(f[2].first, "fastesttime");
}

// Plays the level through the command line and searches its printed events, so the order of the
// events isn't checked. Error output is merged in, and each failure prints the whole text.
TEST(MissionSim, LevelOneCompletesAndLeavesForMenuTA) {
    const std::string out =
        testing_support::run_tornado("sim test_mission_sim --seconds 9 --json " +
                                     testing_support::fixtures() + " 2>&1")
            .out;
    EXPECT_NE(out.find(R"("text":"Mission DONE")"), std::string::npos) << out;
    EXPECT_NE(out.find(R"("text":"GO TO MENU")"), std::string::npos) << out;
    EXPECT_NE(out.find(R"("event":"load")"), std::string::npos) << out;
    EXPECT_NE(out.find(R"("scene":"MenuTA")"), std::string::npos) << out;
    EXPECT_NE(out.find(R"("key":"Levelunlock","value":"1")"), std::string::npos) << out;
    EXPECT_NE(out.find(R"("House":3)"), std::string::npos) << out;
}

}  // namespace
