// The clock-cut volume: the tornado's destruction volume entering it sets the
// mission clock to 2 s, the first time only.
#include "mission/timer_to2.h"

#include <gtest/gtest.h>

#include <string>

#include "mission/countdown.h"
#include "platform/physics/physics_components.h"
#include "support/test_engine.h"

using namespace engine;
using testing_support::load_inline_scene;
using testing_support::make_engine;

namespace {

class TimerTo2Test : public ::testing::Test {
  protected:
    std::unique_ptr<Engine> eng = make_engine();
    void SetUp() override { Countdown::reset_all(); }
    void TearDown() override { Countdown::reset_all(); }
    void load(const std::string& controller, const std::string& explode_tag = "EXPLODE") {
        // The destruction volume starts away from the cut volume, as a
        // kinematic body with a trigger, the way the tornado carries it.
        const std::string scene = R"({"objects": [)" + controller + R"(
            {"name": "Cut", "position": [0, 0, 0],
             "components": [{"type": "BoxCollider", "size": [4, 4, 4], "is_trigger": true},
                            {"type": "TimerTo2"}]},
            {"name": "Destruction", "tag": ")" +
                                  explode_tag + R"(", "position": [0, 0, 30],
             "components": [{"type": "RigidBody", "is_kinematic": true},
                            {"type": "SphereCollider", "radius": 1, "is_trigger": true}]}]})";
        std::string errors;
        ASSERT_TRUE(load_inline_scene(*eng, "test_timer_to2_inline", scene, &errors)) << errors;
    }
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            const std::uint64_t before = eng->clock().steps;
            while (eng->clock().steps == before) eng->frame();
        }
    }
    void move_volume(float z) { eng->scene()->find("Destruction")->set_position({0, 0, z}); }
    ::Countdown* clock() {
        return eng->scene()->find("COUNTDOWNcontrol")->get_component<::Countdown>();
    }
};

const char* kController =
    R"({"name": "COUNTDOWNcontrol",
        "components": [{"type": "Countdown", "CountDOWNtimer": true, "SetTIMEtogo": 100}]},)";

TEST_F(TimerTo2Test, SetUpArmsTheCutAndFindsTheController) {
    load(kController);
    step();
    auto* cut = eng->scene()->find("Cut")->get_component<TimerTo2>();
    EXPECT_TRUE(cut->OnOff);
    EXPECT_EQ(cut->Countdown.get(), eng->scene()->find("COUNTDOWNcontrol"));
}

TEST_F(TimerTo2Test, DestructionVolumeCutsTheClockToTwoOnceOnly) {
    load(kController);
    step(5);
    clock()->timeLeft = 50;
    move_volume(0);
    step();
    // The controller counted this step down before the contact: exactly 2 now.
    EXPECT_FLOAT_EQ(clock()->timeLeft, 2.0f);
    EXPECT_FALSE(eng->scene()->find("Cut")->get_component<TimerTo2>()->OnOff);
    step(10);
    const float running = clock()->timeLeft;
    EXPECT_LT(running, 2.0f);
    // Out and in again: a second begin, and the clock is not set back.
    move_volume(30);
    step();
    move_volume(0);
    step();
    EXPECT_LT(clock()->timeLeft, running);
}

TEST_F(TimerTo2Test, OtherTagsAndAMissingControllerDoNothing) {
    load(kController, "SkySpecialforces");
    step(5);
    clock()->timeLeft = 50;
    move_volume(0);
    step();
    EXPECT_GT(clock()->timeLeft, 49.0f);
    EXPECT_TRUE(eng->scene()->find("Cut")->get_component<TimerTo2>()->OnOff);

    load("");
    step();
    move_volume(0);
    step(3);
    auto* cut = eng->scene()->find("Cut")->get_component<TimerTo2>();
    EXPECT_FALSE(cut->Countdown);
    EXPECT_TRUE(cut->OnOff);
}

}  // namespace
