// The mission controller as a level runs it: clock, warnings, score, goals, ends.
#include "mission/countdown.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "mission/mission_text.h"
#include "mission_fixture.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/ui/ui.h"

using namespace mission_test;
using nlohmann::json;

namespace {

// Runs the mission controller in a small level and checks its clock, warnings, goals, score and
// exits. A test loads the level with some controller fields replaced, writes the static counters
// as point sources would, lets time pass, and reads labels, log lines, preferences and scene
// loads. Where exact step lengths matter, it calls on_step itself. The counters outlive each
// engine, so they are reset around every test, and also inside loops that complete several
// missions.
class CountdownTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Countdown::reset_all();
        eng = testing_support::make_engine();
    }
    void TearDown() override { Countdown::reset_all(); }
    std::unique_ptr<engine::Engine> eng;
};

// Each start of a time warning on the second small label, with the clock then.
struct WarningStart {
    float time_left;
    // Warnings appear letter by letter, so the first letter is enough to tell which one has begun.
    std::string first_letter;
};

TEST_F(CountdownTest, WarningsOfASixtySecondCountdown) {
    load_level(*eng, json::object());
    Countdown& c = controller(*eng);
    std::vector<WarningStart> starts;
    std::string last;
    engine::Color at29{}, at18_5{}, at45{};
    double below_zero_at = -1;
    std::size_t most_routines = 0;
    // The limit of 70 seconds ends the loop if the level is never left.
    while (eng->scene()->name() == "test_mission_level" && eng->clock().game_time < 70) {
        eng->frame();
        // The frame may have replaced the scene, and the controller behind `c` would be gone with
        // it, so nothing below may run then.
        if (eng->scene()->name() != "test_mission_level") break;
        std::string now = text_of(*eng, "DesplayTextSMALL2");
        // While a warning is being typed its text only grows. A text that appears after an empty
        // one, or is shorter than the one before, therefore marks a new warning.
        if (!now.empty() && (last.empty() || now.size() < last.size()))
            starts.push_back({c.timeLeft, now.substr(0, 1)});
        last = now;
        auto colour = eng->scene()->find("Timer")->get_component<engine::Label>()->color;
        // Each window is a tenth of a second wide, longer than a frame, so the clock cannot pass
        // it unseen.
        if (c.timeLeft > 44.9f && c.timeLeft <= 45) at45 = colour;
        if (c.timeLeft > 28.9f && c.timeLeft <= 29) at29 = colour;
        if (c.timeLeft > 18.4f && c.timeLeft <= 18.5f) at18_5 = colour;
        // Keeps only the first step below zero, because the exit delay is measured from there.
        if (c.timeLeft < 0 && below_zero_at < 0) below_zero_at = eng->clock().step_time;
        // Taken as a maximum, since the routines pile up until the scene changes.
        if (c.timeLeft < 0) most_routines = std::max(most_routines, c.running_routines());
    }
    ASSERT_EQ(starts.size(), 3u);
    EXPECT_NEAR(starts[0].time_left, 30, 0.05);
    EXPECT_TRUE(starts[0].first_letter == "3" || starts[0].first_letter == "T");
    EXPECT_NEAR(starts[1].time_left, 11, 0.05);
    EXPECT_EQ(starts[1].first_letter, "1");
    EXPECT_NEAR(starts[2].time_left, 2, 0.05);
    EXPECT_EQ(starts[2].first_letter, "O");
    EXPECT_EQ(at45, (engine::Color{1, 1, 1, 1}));
    EXPECT_EQ(at29, engine::Color::from_bytes(255, 150, 0, 202));
    EXPECT_EQ(at18_5, engine::Color::from_bytes(255, 0, 0, 202));
    ASSERT_GT(below_zero_at, 0);
    // With steps of 0.02 seconds, the half second before the exit holds about 25 of them, so 20
    // leaves some margin.
    EXPECT_GE(most_routines, 20u);  // a new time-up routine every step below 0, nothing latched
    // Many time-up routines are waiting by now, yet the menu must be loaded just once.
    ASSERT_EQ(loads_of(*eng, "MenuTA"), 1);
    EXPECT_NEAR(eng->scene_loads().back().time, below_zero_at + 0.5, 1.0 / 60 + 1e-6);
}

// Warnings and colours belong to short windows of the clock, not to "below this time", so a step
// long enough to cross a window leaves its action undone.
TEST_F(CountdownTest, AStepThatJumpsAWindowSkipsItsAction) {
    const struct {
        float from, to;
        const char* skipped_letter;
    } cases[] = {
        {31, 27, "3"},    // over the 30 s warning: no warning, no orange
        {12, 7.5f, "1"},  // over the 10 s warning
    };
    for (auto& k : cases) {
        SCOPED_TRACE(k.from);
        eng = testing_support::make_engine();
        load_level(*eng, json{{"SetTIMEtogo", k.from}});
        Countdown& c = controller(*eng);
        // Called by hand with a step of 4 or 4.5 seconds, which the engine's own short steps would
        // not give.
        c.on_step(k.from - k.to);
        EXPECT_NEAR(c.timeLeft, k.to, 1e-4);
        // Time enough for a warning to begin typing if one had been started; the clock only
        // reaches about 26.8 or 7.3.
        eng->run_for(0.2);
        EXPECT_EQ(text_of(*eng, "DesplayTextSMALL2"), "");
        EXPECT_NE(eng->scene()->find("Timer")->get_component<engine::Label>()->color,
                  engine::Color::from_bytes(255, 150, 0, 202));
    }
}

// The goals of one level, as (counter, goal, tick mark).
struct GoalRow {
    const char* counter;
    float goal;
    const char* tick;
};
// A level needs at least one goal here, because the test treats the last one separately.
struct LevelCase {
    int level;
    std::vector<GoalRow> goals;
};

// The controller's fields with only level `n`'s flag set.
json level_flag(int n, json more = json::object()) {
    // The scene's controller has L1 on by default, so it is switched off first. For level 1 the
    // next line turns it on again, which is why the order matters.
    more["L1"] = false;
    more["L" + std::to_string(n)] = true;
    return more;
}

// Returns a reference so that a test can write the counter. Any name not listed ends up at
// fuelstation, so a new counter needs a line of its own.
float& counter_named(const std::string& n) {
    if (n == "House") return Countdown::House;
    if (n == "Shed") return Countdown::Shed;
    if (n == "Car") return Countdown::Car;
    if (n == "Windturbine") return Countdown::Windturbine;
    if (n == "SolarPanel") return Countdown::SolarPanel;
    if (n == "PowerLine") return Countdown::PowerLine;
    if (n == "Barn") return Countdown::Barn;
    return Countdown::fuelstation;
}

// For each level, every goal but the last is met and the last is left one short, then met. This
// shows that all the goals are needed and that completion happens once.
TEST_F(CountdownTest, EachLevelsGoalsCompleteTheMissionOnce) {
    const std::vector<LevelCase> levels = {
        {1, {{"House", 3, "TickAnimation1"}, {"Shed", 2, "TickAnimation8"}}},
        {2, {{"House", 5, "TickAnimation1"}, {"Shed", 4, "TickAnimation8"}}},
        {3, {{"House", 6, "TickAnimation1"}, {"Car", 4, "TickAnimation5"}}},
        {4,
         {{"House", 6, "TickAnimation1"},
          {"Car", 6, "TickAnimation5"},
          {"Windturbine", 6, "TickAnimation3"}}},
        {5,
         {{"House", 6, "TickAnimation1"},
          {"Shed", 6, "TickAnimation8"},
          {"SolarPanel", 20, "TickAnimation4"}}},
        {6,
         {{"Windturbine", 6, "TickAnimation3"},
          {"PowerLine", 6, "TickAnimation6"},
          {"Car", 3, "TickAnimation5"},
          {"SolarPanel", 20, "TickAnimation4"}}},
        {7,
         {{"Windturbine", 8, "TickAnimation3"},
          {"PowerLine", 8, "TickAnimation6"},
          {"Barn", 3, "TickAnimation2"}}},
        {8, {{"Windturbine", 8, "TickAnimation3"}, {"PowerLine", 3, "TickAnimation6"}}},
        {9,
         {{"Shed", 6, "TickAnimation8"},
          {"SolarPanel", 20, "TickAnimation4"},
          {"Windturbine", 6, "TickAnimation3"},
          {"PowerLine", 6, "TickAnimation6"},
          {"House", 6, "TickAnimation1"}}},
        {10, {{"PowerLine", 10, "TickAnimation6"}, {"SolarPanel", 10, "TickAnimation4"}}},
        {11,
         {{"Shed", 8, "TickAnimation8"},
          {"fuelstation", 3, "TickAnimation7"},
          {"Windturbine", 8, "TickAnimation3"},
          {"Barn", 16, "TickAnimation2"},
          {"House", 12, "TickAnimation1"}}},
    };
    for (const LevelCase& lc : levels) {
        SCOPED_TRACE("level " + std::to_string(lc.level));
        Countdown::reset_all();
        eng = testing_support::make_engine();
        // A hundred seconds keeps the time-up exit from interfering with the mission's own.
        load_level(*eng, level_flag(lc.level, {{"SetTIMEtogo", 100}}));
        auto* scene = eng->scene();
        // Collected from all objects, because the ticks start hidden. A handle can be tested later
        // for whether its object still exists, which a bare pointer could not.
        std::vector<engine::ObjectHandle> ticks;
        for (auto* o : scene->all_objects())
            for (auto& g : lc.goals)
                if (o->name() == g.tick) ticks.push_back(o->handle());
        // All goals but the last: their ticks show, the mission goes on.
        for (std::size_t i = 0; i + 1 < lc.goals.size(); ++i)
            counter_named(lc.goals[i].counter) = lc.goals[i].goal;
        // In level 1 this gives 3 of 3 houses and 1 of 2 sheds, so the mission must go on.
        counter_named(lc.goals.back().counter) = lc.goals.back().goal - 1;
        eng->run_for(0.5);
        EXPECT_EQ(log_count(*eng, "Mission DONE"), 0);
        EXPECT_EQ(eng->prefs().get_int("Levelunlock"), 0);
        // The last goal met.
        counter_named(lc.goals.back().counter) = lc.goals.back().goal;
        eng->run_for(0.5);
        for (auto& t : ticks) EXPECT_TRUE(t && t->active_self()) << t->name();
        EXPECT_EQ(eng->prefs().get_int("Levelunlock"), lc.level);
        // Read while the level is still loaded; the check two seconds later also has to come
        // before the exit to the menu.
        const float frozen = controller(*eng).timeLeft;
        eng->run_for(2);
        EXPECT_EQ(controller(*eng).timeLeft, frozen);  // the clock stopped
        // Long enough for the closing messages and the load, and for any repeat of them to show up
        // in the counts below.
        eng->run_for(6);
        EXPECT_EQ(log_count(*eng, "Mission DONE"), 1);
        EXPECT_EQ(log_count(*eng, "GO TO MENU"), 1);
        EXPECT_EQ(loads_of(*eng, "MenuTA"), 1);
    }
}

// Finishing an early level again must not take back later ones: 5 stored and level 1 done stays 5,
// while level 6 done makes it 6.
TEST_F(CountdownTest, LevelunlockIsOnlyRaised) {
    const struct {
        int stored, level, after;
    } cases[] = {{0, 1, 1}, {5, 1, 5}, {5, 6, 6}, {6, 6, 6}};
    for (auto& k : cases) {
        // Puts both numbers into the trace: 5 stored and level 6 reads as 506.
        SCOPED_TRACE(k.stored * 100 + k.level);
        Countdown::reset_all();
        eng = testing_support::make_engine();
        eng->prefs().set_int("Levelunlock", k.stored);
        load_level(*eng, level_flag(k.level));
        // A hundred is above each goal of levels 1 and 6, the two used here; neither needs barns
        // or fuel stations.
        Countdown::House = Countdown::Shed = Countdown::Car = Countdown::Windturbine = 100;
        Countdown::PowerLine = Countdown::SolarPanel = 100;
        eng->run_for(0.2);
        EXPECT_EQ(log_count(*eng, "Mission DONE"), 1);
        EXPECT_EQ(eng->prefs().get_int("Levelunlock"), k.after);
    }
}

TEST_F(CountdownTest, LevelTwelveNeverCompletesAndHidesItsGoals) {
    load_level(
        *eng, json{{"L1", false}, {"L12", true}, {"CountDOWNtimer", false}, {"Normaltimer", true}});
    // Every counter is far above any goal in the other levels, so a missing completion can only
    // come from the level itself.
    for (float* c : {&Countdown::House, &Countdown::Shed, &Countdown::Car, &Countdown::Barn,
                     &Countdown::Windturbine, &Countdown::PowerLine, &Countdown::SolarPanel,
                     &Countdown::fuelstation})
        *c = 1000;
    eng->run_for(0.1);
    eng->run_for(10);
    EXPECT_EQ(log_count(*eng, "Mission DONE"), 0);
    EXPECT_EQ(eng->prefs().get_int("Levelunlock"), 0);
    EXPECT_EQ(controller(*eng).timeLeft, 0);               // its clock never counts up
    EXPECT_EQ(eng->scene()->find("GOALholder"), nullptr);  // switched off
    EXPECT_EQ(text_of(*eng, "Timer"), "00");
}

TEST_F(CountdownTest, ScoreClimbsOnePointPerStepAfterMoreThanTwelveHundredths) {
    const struct {
        float dt;
        int steps;
        int climbs;
    } cases[] = {{0.05f, 9, 3}, {0.13f, 4, 4}, {0.07f, 8, 4}};
    for (auto& k : cases) {
        SCOPED_TRACE(k.dt);
        Countdown::reset_all();
        eng = testing_support::make_engine();
        load_level(*eng, json::object());
        eng->frame();  // first frame: the controller has started
        Countdown& c = controller(*eng);
        c.LevelScoreCountup = 0;
        auto* anim = eng->scene()->find("SCORE")->get_component<engine::Animator>();
        // The animator may have played something already, so only entries after this point are
        // counted.
        const std::size_t played_before = anim->history().size();
        // Set after the controller has started, since its start clears the score, and high enough
        // that the climb does not reach it.
        Countdown::Damagescore = 50;
        // Reset the step timer with one climb, then count the climbs that follow.
        c.on_step(0.2f);
        ASSERT_EQ(c.LevelScoreCountup, 1);
        for (int i = 0; i < k.steps; ++i) c.on_step(k.dt);
        EXPECT_EQ(c.LevelScoreCountup, 1 + k.climbs);
        EXPECT_EQ(text_of(*eng, "SCORE"), "EF2: " + std::to_string(1 + k.climbs));
        const auto& h = anim->history();
        // Each climb plays two clips, and the first climb counts too: 3 further climbs make 4, so
        // 8 entries.
        ASSERT_EQ(h.size() - played_before, 2u * (1 + k.climbs));
        for (std::size_t i = played_before; i < h.size(); i += 2) {
            EXPECT_EQ(h[i], "SCORE");
            EXPECT_EQ(h[i + 1], "SCORE2");
        }
    }
}

TEST_F(CountdownTest, ShownScoreFreezesWhenTheMissionCompletes) {
    load_level(*eng, json::object());
    eng->frame();
    Countdown::Damagescore = 50;
    // One second is enough for a few points, so the shown score is still far below 50 when the
    // mission completes.
    eng->run_for(1.0);
    // These two counts meet both goals of level 1.
    Countdown::House = 3;
    Countdown::Shed = 2;
    eng->run_for(0.1);
    const float shown = controller(*eng).LevelScoreCountup;
    EXPECT_GT(shown, 0);
    EXPECT_LT(shown, 50);
    // Without the freeze the score would go on climbing towards 50 during these seconds.
    eng->run_for(5);
    EXPECT_EQ(controller(*eng).LevelScoreCountup, shown);
    EXPECT_EQ(text_of(*eng, "SCORE"), "EF2: " + mission::number_text(shown));
}

TEST_F(CountdownTest, HudLinesShowCountsWithTheirSuffixes) {
    load_level(*eng, json::object());
    eng->frame();
    Countdown::House = 2;
    // A fraction shows that the text keeps decimals where there are any, while whole counts print
    // without them.
    Countdown::Car = 1.5f;
    eng->run_for(0.1);
    EXPECT_EQ(text_of(*eng, "HouseText"), "2/3 houses");
    EXPECT_EQ(text_of(*eng, "siloText"), "0/2 sheds");
    // Cars are no goal in this level, so the line gives the count alone, without a slash and a
    // target.
    EXPECT_EQ(text_of(*eng, "CarText"), "1.5 cars");
    EXPECT_EQ(text_of(*eng, "BarnText"), "");  // not shown in this level
    // About a tenth of a second has gone by, so the remaining time is shown rounded and not cut
    // down to 59.
    EXPECT_EQ(text_of(*eng, "CountdownText"), "60 s left");
}

TEST_F(CountdownTest, ACountingUpClockPastNineHundredSecondsLoadsMenu) {
    load_level(*eng, json{{"CountDOWNtimer", false}, {"Normaltimer", true}});
    eng->frame();
    Countdown& c = controller(*eng);
    // Moves the clock close to the limit to avoid running fifteen minutes of game time.
    c.timeLeft = 899.5f;
    eng->run_for(0.3);
    EXPECT_EQ(loads_of(*eng, "Menu"), 0);
    // At about 899.8 the label already rounds to 900, but the exit goes by the real value, which
    // passes 900 only in the next half second.
    EXPECT_EQ(text_of(*eng, "Timer"), "900");
    eng->run_for(0.5);
    EXPECT_EQ(loads_of(*eng, "Menu"), 1);
}

}  // namespace
