// The tornado's steering through a real scene: a camera looking at the four
// control objects, a pointer held over them, the tornado's own body pushed
// by the forces; and the play counter that picks the bonus set of a replay.
#include "player/user_control.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/physics/physics_components.h"
#include "platform/render/render_components.h"
#include "platform/ui/ui.h"
#include "support/test_engine.h"

using namespace engine;
using testing_support::load_inline_scene;
using testing_support::make_engine;

namespace {

// The camera looks along +Z at the controls 10 m ahead; the tornado stands
// well away from them on a layer the pointer ray does not see.
const char* kSteerScene = R"({"objects": [
    {"name": "Main Camera", "components": [{"type": "Camera", "main": true}]},
    {"name": "Forward", "tag": "FORWARD", "layer": "Controls", "position": [0, 2, 10],
     "components": [{"type": "BoxCollider"}]},
    {"name": "Back", "tag": "BACK", "layer": "Controls", "position": [0, -2, 10],
     "components": [{"type": "BoxCollider"}]},
    {"name": "Left", "tag": "LEFT", "layer": "Controls", "position": [-2, 0, 10],
     "components": [{"type": "BoxCollider"}]},
    {"name": "Right", "tag": "RIGHT", "layer": "Controls", "position": [2, 0, 10],
     "components": [{"type": "BoxCollider"}]},
    {"name": "Tornado", "position": [100, 0, 0],
     "components": [{"type": "RigidBody", "use_gravity": false, "drag": 1},
                    {"type": "SphereCollider", "radius": 1},
                    {"type": "UserControl", "Maskedlayers": ["Controls"]}]}
]})";

class UserControlSteering : public ::testing::Test {
  protected:
    std::unique_ptr<Engine> eng = make_engine();
    UserControl* uc = nullptr;
    const float dt = 0.02f;

    void SetUp() override {
        std::string errors;
        ASSERT_TRUE(load_inline_scene(*eng, "test_steer_inline", kSteerScene, &errors)) << errors;
        uc = eng->scene()->find("Tornado")->get_component<UserControl>();
        release();
        step();  // set-up runs before the first step
    }
    // Exactly one physics step (a frame holds at most one at time scale 1.05).
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            const std::uint64_t before = eng->clock().steps;
            while (eng->clock().steps == before) eng->frame();
        }
    }
    Vec2 pixel_of(const std::string& name) {
        Vec2 px{0, 0};
        Camera* cam = main_camera(*eng->scene());
        EXPECT_TRUE(cam->world_to_screen(eng->scene()->find(name)->position(),
                                         eng->scene()->system<UiSystem>().screen, px));
        return px;
    }
    void hold(Vec2 px) {
        RawInput in;
        in.pointer_held = true;
        in.pointer = px;
        eng->set_raw_input(in);
    }
    void hold(const std::string& control) { hold(pixel_of(control)); }
    void release() { eng->set_raw_input(RawInput{}); }
    SceneObject& tornado() { return *eng->scene()->find("Tornado"); }
};

TEST_F(UserControlSteering, SetUpReplacesRatesTakesTheBodyAndSpeedsTheGameUp) {
    EXPECT_FLOAT_EQ(uc->Acceleration, 3840.0f);
    EXPECT_FLOAT_EQ(uc->Deceleration, 4800.0f);
    EXPECT_FLOAT_EQ(uc->turnSpeed, 0.0f);
    EXPECT_FLOAT_EQ(uc->turnSpeed2, 0.0f);
    EXPECT_FLOAT_EQ(eng->clock().time_scale, 1.05f);
    EXPECT_EQ(uc->GameUnit.get(), tornado().get_component<RigidBody>());
}

TEST_F(UserControlSteering, ForwardFromRestDrivesTheTornadoAlongItsForward) {
    hold("Forward");
    step();
    EXPECT_NEAR(uc->Speed, -3840.0f * dt, 1e-3f);
    ASSERT_TRUE(uc->hit);
    EXPECT_EQ(uc->hit->object->name(), "Forward");
    step(49);
    EXPECT_NEAR(uc->Speed, -3840.0f, 0.05f);
    EXPECT_GT(tornado().position().z, 1.0f);
    EXPECT_NEAR(tornado().position().x, 100.0f, 1e-3f);
}

TEST_F(UserControlSteering, SpeedNeverPassesTheForwardLimit) {
    uc->Speed = -11490;
    hold("Forward");
    for (int i = 0; i < 5; ++i) {
        step();
        EXPECT_FLOAT_EQ(uc->Speed, -11500.0f);
    }
}

TEST_F(UserControlSteering, BackAddsOnlyBelow7000) {
    uc->Speed = 6990;
    hold("Back");
    step();
    EXPECT_NEAR(uc->Speed, 6990.0f + 5300.0f * dt, 1e-3f);  // ends above 7000 by less than a step
    step(3);
    EXPECT_NEAR(uc->Speed, 7096.0f, 1e-3f);
}

struct DecayCase {
    float start;
    int steps;
    float expect;
};

// Failures name the case.
[[maybe_unused]] void PrintTo(const DecayCase& c, std::ostream* os) {
    *os << "speed " << c.start << " after " << c.steps << " steps is " << c.expect;
}

class UserControlDecay : public UserControlSteering,
                         public ::testing::WithParamInterface<DecayCase> {};

TEST_P(UserControlDecay, SpeedReturnsToRestWithNoPointer) {
    uc->Speed = GetParam().start;
    step(GetParam().steps);
    EXPECT_NEAR(uc->Speed, GetParam().expect, 0.05f);
}

// Backward drive fades at 4800 per second, forward drive at 2400; a value
// within one step's decay (96) snaps to 0.
INSTANTIATE_TEST_SUITE_P(UserControlRates, UserControlDecay,
                         ::testing::Values(DecayCase{4800, 25, 2400}, DecayCase{4800, 50, 0},
                                           DecayCase{-11500, 50, -9100}, DecayCase{-11500, 240, 0},
                                           DecayCase{50, 1, 0}, DecayCase{-90, 1, 0},
                                           DecayCase{-100, 1, -52}));

TEST_F(UserControlSteering, PointerOverNoControlLeavesSpeedButTurnsStillDecay) {
    uc->Speed = -5000;
    uc->turnSpeed = 1.0f;
    hold(Vec2{5, 5});
    step();
    EXPECT_FALSE(uc->hit);
    EXPECT_FLOAT_EQ(uc->Speed, -5000.0f);
    EXPECT_NEAR(uc->turnSpeed, 0.92f, 1e-5f);
    EXPECT_NEAR(uc->turnTotals, 0.92f * 500, 1e-2f);
}

TEST_F(UserControlSteering, OneRightStepFromRestThenTheRemainderStays) {
    hold("Right");
    step();
    EXPECT_NEAR(uc->turnSpeed, 0.22f, 1e-5f);
    EXPECT_FLOAT_EQ(uc->Speed, 22.0f);  // turning eats into forward drive, per step
    EXPECT_TRUE(uc->right);
    EXPECT_FALSE(uc->left);
    release();
    step(3);
    EXPECT_NEAR(uc->turnSpeed, -0.02f, 1e-5f);
    step(10);
    EXPECT_NEAR(uc->turnSpeed, -0.02f, 1e-5f);
}

TEST_F(UserControlSteering, HoldingRightTurnsTheTornadoRightAndCapsNear15) {
    hold("Right");
    step(100);
    // Gains 0.3 while below 15, loses 0.08: it settles just past 15.
    EXPECT_GT(uc->turnSpeed, 15.0f - 0.08f);
    EXPECT_LT(uc->turnSpeed, 15.0f + 0.3f);
    EXPECT_FLOAT_EQ(uc->Speed, 110.0f);       // +22 a step only while below 100
    EXPECT_GT(tornado().forward().x, 0.05f);  // a positive turn about up is a right turn
    uc->turnSpeed = 14.9f;
    step();
    EXPECT_NEAR(uc->turnSpeed, 15.12f, 1e-4f);
}

TEST_F(UserControlSteering, LeftDuringARightTurnIsHeldAtZeroUntilTheRightTurnIsSpent) {
    uc->turnSpeed = 1.0f;
    hold("Left");
    step(13);  // 1.0 - 13 * 0.08 = -0.04: the last of these still zeroes turnSpeed2
    EXPECT_FLOAT_EQ(uc->turnSpeed2, 0.0f);
    EXPECT_NEAR(uc->turnSpeed, -0.04f, 1e-4f);
    EXPECT_TRUE(uc->left);
    step();
    EXPECT_NEAR(uc->turnSpeed2, -0.22f, 1e-5f);
}

// ---------------------------------------------------------------- play counter

struct PlayCase {
    const char* flag;  // the scene's level flag, or "" for none
    int level;         // whose counter is stored
    float stored;      // -1: no key yet
    int shown;         // set shown, 0 for none
    float stored_after;
};

// Failures name the case.
[[maybe_unused]] void PrintTo(const PlayCase& c, std::ostream* os) {
    *os << "flag \"" << c.flag << "\", level " << c.level << ", stored " << c.stored
        << ", shows set " << c.shown;
}

class UserControlPlays : public ::testing::TestWithParam<PlayCase> {};

TEST_P(UserControlPlays, CounterPicksTheSetAndWraps) {
    const PlayCase& c = GetParam();
    auto eng = make_engine();
    const std::string key = "Loyaltycount" + std::to_string(c.level);
    if (c.stored >= 0) eng->prefs().set_float(key, c.stored);
    eng->prefs().set_float("Loyaltycount3", 9);  // another level's counter, written back unchanged
    std::string objects;
    for (int i = 1; i <= 5; ++i)
        objects += "{\"name\": \"STUFFHOLER1 (" + std::to_string(i) + ")\"},";
    std::string uc = R"({"type": "UserControl")";
    if (*c.flag) uc += std::string(",\"") + c.flag + "\": true";
    uc += "}";
    std::string errors;
    ASSERT_TRUE(load_inline_scene(
        *eng, "test_plays_inline",
        R"({"objects": [)" + objects + R"({"name": "Tornado", "components": [)" + uc + "]}]}",
        &errors))
        << errors;
    eng->frame();
    eng->frame();
    int shown = 0, on = 0;
    for (SceneObject* o : eng->scene()->all_objects())
        for (int i = 1; i <= 5; ++i)
            if (o->name() == "STUFFHOLER1 (" + std::to_string(i) + ")" && o->active_self()) {
                shown = i;
                ++on;
            }
    EXPECT_LE(on, 1);
    EXPECT_EQ(shown, c.shown);
    EXPECT_FLOAT_EQ(eng->prefs().get_float(key), c.stored_after);
    EXPECT_FLOAT_EQ(eng->prefs().get_float("Loyaltycount3"), 9.0f);
    EXPECT_TRUE(eng->prefs().has_key("Loyaltycount12"));
}

INSTANTIATE_TEST_SUITE_P(
    UserControlWindows, UserControlPlays,
    ::testing::Values(
        // Level 1: set 1 from the first play; no set at 11, 12, 21, 31, 41; 41 stores 0.
        PlayCase{"L1", 1, -1, 1, 1}, PlayCase{"L1", 1, 3, 2, 4}, PlayCase{"L1", 1, 10, 0, 11},
        PlayCase{"L1", 1, 11, 0, 12}, PlayCase{"L1", 1, 12, 3, 13}, PlayCase{"L1", 1, 20, 0, 21},
        PlayCase{"L1", 1, 21, 4, 22}, PlayCase{"L1", 1, 30, 0, 31}, PlayCase{"L1", 1, 31, 5, 32},
        PlayCase{"L1", 1, 39, 5, 40}, PlayCase{"L1", 1, 40, 0, 0}, PlayCase{"L1", 1, 0, 1, 1},
        // Other levels: nothing at 1, 5, 6; set 1 from 2 to 4, set 2 from 7 to 10.
        PlayCase{"L7", 7, -1, 0, 1}, PlayCase{"L7", 7, 1, 1, 2}, PlayCase{"L7", 7, 3, 1, 4},
        PlayCase{"L7", 7, 4, 0, 5}, PlayCase{"L7", 7, 5, 0, 6}, PlayCase{"L7", 7, 6, 2, 7},
        PlayCase{"L7", 7, 11, 0, 12}, PlayCase{"L7", 7, 14, 3, 15}, PlayCase{"L7", 7, 40, 0, 0},
        // No level flag: all five off, counters as they were.
        PlayCase{"", 1, 5, 0, 5}));

}  // namespace
