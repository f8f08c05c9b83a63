// The HUD heard: each of its sounds plays once at its event, in a level's
// mission and at a button press in the menu.
#include "hud/hud_sounds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mission/countdown.h"
#include "mission/mission_fixture.h"
#include "platform/audio.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "platform/ui/ui.h"

using namespace mission_test;
using nlohmann::json;

namespace {

struct Heard {
    std::string clip;
    float time_left;
};

class HudSoundsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Countdown::reset_all();
        eng = testing_support::make_engine();
    }
    void TearDown() override { Countdown::reset_all(); }
    engine::RecordingAudio& audio() { return dynamic_cast<engine::RecordingAudio&>(eng->audio()); }
    // Runs the level until `until` seconds of game time or its end, noting
    // each HUD sound with the clock when it played; `at` changes the tally
    // at given times.
    std::vector<Heard> run(double until, const std::function<void(double)>& at) {
        std::vector<Heard> heard;
        while (eng->scene()->name() == "test_mission_level" && eng->clock().game_time < until) {
            at(eng->clock().game_time);
            const std::size_t before = audio().hud_plays.size();
            eng->frame();
            if (eng->scene()->name() != "test_mission_level") break;
            for (std::size_t i = before; i < audio().hud_plays.size(); ++i)
                heard.push_back({audio().hud_plays[i].clip, controller(*eng).timeLeft});
        }
        return heard;
    }
    std::unique_ptr<engine::Engine> eng;
};

TEST_F(HudSoundsTest, AClockRunningOutTicksGrowsWarnsAndEnds) {
    load_level(*eng, json::object());  // level 1: three houses and two sheds in 60 s
    const auto heard = run(70, [](double t) {
        if (t > 5) Countdown::House = 3;           // the house goal met, not the sheds'
        if (t > 10) Countdown::Damagescore = 300;  // past EF3
    });
    const std::vector<std::pair<std::string, float>> expected = {{hud_sounds::kGoalTick, 55},
                                                                 {hud_sounds::kStageUp, 50},
                                                                 {hud_sounds::kTimeWarning, 30},
                                                                 {hud_sounds::kTimeWarning, 11},
                                                                 {hud_sounds::kTimeUp, 2}};
    ASSERT_EQ(heard.size(), expected.size());
    for (std::size_t i = 0; i < heard.size(); ++i) {
        EXPECT_EQ(heard[i].clip, expected[i].first) << i;
        EXPECT_NEAR(heard[i].time_left, expected[i].second, 0.6) << heard[i].clip;
    }
}

TEST_F(HudSoundsTest, MeetingEveryGoalTicksEachAndPlaysTheSting) {
    load_level(*eng, json::object());
    const auto heard = run(12, [](double t) {
        if (t > 1) Countdown::House = 3;
        if (t > 3) Countdown::Shed = 2;
    });
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[0].clip, hud_sounds::kGoalTick);
    EXPECT_EQ(heard[1].clip, hud_sounds::kGoalTick);
    EXPECT_EQ(heard[2].clip, hud_sounds::kMissionComplete);
}

TEST_F(HudSoundsTest, AButtonClicks) {
    ASSERT_TRUE(eng->load_scene_now("Menu"));
    eng->frame();
    engine::Button* settings = nullptr;
    for (engine::SceneObject* o : eng->scene()->all_objects())
        if (o->name() == "Settings") settings = o->get_component<engine::Button>();
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(settings->press());
    ASSERT_EQ(audio().hud_plays.size(), 1u);
    EXPECT_EQ(audio().hud_plays[0].clip, engine::kClickClip);
    // Every HUD sound is in the sound list.
    for (const char* clip :
         {engine::kClickClip, hud_sounds::kGoalTick, hud_sounds::kTimeWarning, hud_sounds::kTimeUp,
          hud_sounds::kStageUp, hud_sounds::kMissionComplete})
        EXPECT_TRUE(audio().has_clip(clip)) << clip;
}

}  // namespace
