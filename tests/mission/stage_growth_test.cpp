// The tornado's growth through its stages as the score rises, and the two
// ends that physics brings: the finish line of a timed run.
#include <gtest/gtest.h>

#include "effects/fanrotate.h"
#include "mission/countdown.h"
#include "mission/mission_fixture.h"
#include "mission/text_pop_up_big.h"
#include "platform/prefs.h"

using namespace engine;
using namespace mission_test;
using nlohmann::json;

namespace {

// The mission level plus the tornado's stage objects, each funnel with its
// spin component switched off as a level has it.
json with_stages() {
    json scene = fixture_scene();
    json stages = json::array();
    for (const char* name : {"F2", "F3", "F4", "F5"})
        stages.push_back(
            {{"name", name},
             {"components", json::array({{{"type", "Fanrotate"}, {"enabled", false}}})}});
    stages.push_back({{"name", "Small Vortex"}});
    stages.push_back({{"name", "ParticalsGroundmarksF4"}});
    json& objs = scene["objects"];
    objs.insert(objs.begin(), stages.begin(),
                stages.end());  // before the controller, which looks them up
    return scene;
}

bool on(Engine& e, const std::string& name) {
    for (SceneObject* o : e.scene()->all_objects())
        if (o->name() == name) return o->active_in_scene();
    return false;
}

bool spinning(Engine& e, const std::string& name) {
    for (SceneObject* o : e.scene()->all_objects())
        if (o->name() == name) return o->get_component<Fanrotate>()->enabled();
    return false;
}

struct StageGrowth : ::testing::Test {
    std::unique_ptr<Engine> eng = testing_support::make_engine();
    void SetUp() override {
        Countdown::reset_all();
        load_level(*eng, {{"SetTIMEtogo", 300}}, with_stages());
        eng->run_for(0.1);
    }
    void TearDown() override { Countdown::reset_all(); }
    void score(float points) {
        Countdown::Damagescore = points;
        eng->run_for(0.05);  // at least one physics step
    }
};

TEST_F(StageGrowth, StartsAsEF2WithTheLaterStagesOff) {
    for (const char* name : {"F3", "F4", "F5", "Small Vortex", "ParticalsGroundmarksF4"})
        EXPECT_FALSE(on(*eng, name)) << name;
    EXPECT_TRUE(on(*eng, "F2"));
    EXPECT_EQ(controller(*eng).TornadowType, "EF2: ");
}

TEST_F(StageGrowth, ThresholdsAreStrictlyAbove) {
    struct Case {
        float score;
        const char* label;
        bool vortex;
    };
    for (Case c :
         {Case{240, "EF2: ", false}, Case{240.5f, "EF3: ", false}, Case{400, "EF3: ", false},
          Case{401, "EF3: ", true}, Case{600, "EF3: ", true}, Case{601, "EF4: ", true},
          Case{1000, "EF4: ", true}, Case{1001, "EF5: ", true}}) {
        score(c.score);
        EXPECT_EQ(controller(*eng).TornadowType, c.label) << c.score;
        EXPECT_EQ(on(*eng, "Small Vortex"), c.vortex) << c.score;
    }
    // Every funnel before the last is spinning away; all stages are on.
    EXPECT_TRUE(spinning(*eng, "F2") && spinning(*eng, "F3") && spinning(*eng, "F4"));
    EXPECT_FALSE(spinning(*eng, "F5"));
    for (const char* name : {"F2", "F3", "F4", "F5", "ParticalsGroundmarksF4"})
        EXPECT_TRUE(on(*eng, name)) << name;
}

TEST_F(StageGrowth, OneBigJumpRunsEveryStageButOnlyTheFirstAnnouncementShows) {
    score(1200);
    EXPECT_EQ(controller(*eng).TornadowType, "EF5: ");
    for (const char* name : {"F3", "F4", "F5", "Small Vortex", "ParticalsGroundmarksF4"})
        EXPECT_TRUE(on(*eng, name)) << name;
    // The big pop-up types "EF3" (one letter a second) and ignores the rest.
    eng->run_for(2.5);
    SceneObject* big = eng->scene()->find("DesplayTextBIG");
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->get_component<Label>()->text, "EF3");
}

TEST_F(StageGrowth, GoesOnAfterTheMissionIsComplete) {
    Countdown::House = 3;
    Countdown::Shed = 2;
    eng->run_for(0.1);
    score(300);
    EXPECT_EQ(controller(*eng).TornadowType, "EF3: ");
}

// The finish line: the controller's object carries a trigger and meets an
// object tagged "timer".
TEST(FinishTrigger, StoresTheClockAndOpensTheResultsInTheSameStep) {
    Countdown::reset_all();
    auto eng = testing_support::make_engine();
    json scene = fixture_scene();
    for (auto& o : scene["objects"])
        if (o["name"] == "COUNTDOWNcontrol") {
            o["components"][0]["CountDOWNtimer"] = false;
            o["components"][0]["Normaltimer"] = true;
            o["position"] = {0, 0, 0};
            o["components"].push_back(
                {{"type", "RigidBody"}, {"is_kinematic", true}, {"use_gravity", false}});
            o["components"].push_back({{"type", "BoxCollider"}, {"is_trigger", true}});
        }
    // The finish line starts switched off, far from nothing, and is switched on later.
    scene["objects"].push_back(
        {{"name", "Finish"},
         {"tag", "timer"},
         {"active", false},
         {"components", json::array({{{"type", "BoxCollider"}, {"size", {4, 4, 4}}}})}});
    load_level(*eng, json::object(), scene);
    eng->run_for(12.37);
    SceneObject* finish = nullptr;
    for (SceneObject* o : eng->scene()->all_objects())
        if (o->name() == "Finish") finish = o;
    ASSERT_NE(finish, nullptr);
    finish->set_active(true);
    const std::uint64_t steps_before = eng->clock().steps;
    eng->run_until([&] { return eng->scene()->name() == "ScoreScreen"; }, 1.0);
    ASSERT_EQ(eng->scene()->name(), "ScoreScreen");
    // The contact of the first step after the finish came on loaded the results.
    EXPECT_EQ(eng->clock().steps, steps_before + 1);
    float stored = eng->prefs().get_float("Fastesttime");
    EXPECT_GT(stored, 12.3f);
    EXPECT_LT(stored, 12.5f);
    EXPECT_NE(stored, static_cast<float>(static_cast<int>(stored)));  // the fraction is kept
    EXPECT_EQ(Countdown::fastesttime, stored);
    Countdown::reset_all();
}

}  // namespace
