// The jet's and the walker's steering through a real scene: a camera looking
// at the four control objects, a pointer held over them, the units' bodies
// capped and pushed; and the jet's shared play counter picking a bonus set.
#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

#include "platform/physics/physics_components.h"
#include "platform/render/render_components.h"
#include "platform/ui/ui.h"
#include "player/robo_control.h"
#include "player/user_control2.h"
#include "support/test_engine.h"
#include "units_support.h"

using namespace engine;
using testing_support::make_engine;

namespace {

// Drives a jet and a walker through a loaded scene in fixed steps of 0.02 s and compares their
// drive, turn rate, rotation and velocity with values worked out by hand. Input is a held pointer,
// placed where the main camera sees a named control, and it stays in force over later steps until
// it is replaced. Tests that cover both units reach their fields through one set of pointers. The
// last tests build their own engine instead, because the play counter must be stored before the
// scene loads.
constexpr float kDt = 0.02f;

// The fields both variants share, read from whichever the case names.
struct Steering {
    // These point into the live component, so writing through them changes the unit itself. They
    // hold only as long as the fixture's scene does.
    float* Speed;
    float* turnSpeed;
    bool* left;
    bool* right;
    SceneObject* unit;
    RigidBody* body;
};

class UnitSteering : public ::testing::Test {
  protected:
    std::unique_ptr<Engine> eng = make_engine();
    UserControl2* jet = nullptr;
    RoboControl* walker = nullptr;

    void SetUp() override {
        ASSERT_TRUE(eng->load_scene_now("test_units_steer"));
        jet = eng->scene()->find("Jet")->get_component<UserControl2>();
        walker = eng->scene()->find("Walker")->get_component<RoboControl>();
        release();
        // The input is released before this step, so set-up happens with no control held and the
        // tests start from a drive and turn rate at rest.
        step();  // set-up runs before the first step
    }
    void step(int n = 1) { units_test::steps(*eng, n); }
    void hold(Vec2 px) {
        RawInput in;
        in.pointer_held = true;
        in.pointer = px;
        eng->set_raw_input(in);
    }
    // Projects the control's world position to a screen pixel and holds the pointer there, so the
    // steering has to find the control through the camera as it would for a touch. A control that
    // the camera cannot project fails the test.
    void hold(const std::string& control) {
        Vec2 px{0, 0};
        ASSERT_TRUE(main_camera(*eng->scene())
                        ->world_to_screen(eng->scene()->find(control)->position(),
                                          eng->scene()->system<UiSystem>().screen, px));
        hold(px);
    }
    void release() { eng->set_raw_input(RawInput{}); }
    Steering of(bool walker_unit) {
        if (walker_unit)
            return {&walker->Speed, &walker->turnSpeed, &walker->left,
                    &walker->right, &walker->object(),  walker->GameUnit.get()};
        return {&jet->Speed, &jet->turnSpeed, &jet->left,
                &jet->right, &jet->object(),  jet->GameUnit.get()};
    }
};

TEST_F(UnitSteering, SetUpTakesTheBodyAndLeavesRatesAndTheTimeScale) {
    EXPECT_EQ(jet->GameUnit.get(), eng->scene()->find("Jet")->get_component<RigidBody>());
    EXPECT_EQ(walker->GameUnit.get(), eng->scene()->find("Walker")->get_component<RigidBody>());
    EXPECT_FLOAT_EQ(jet->turnSpeed, 0.0f);
    EXPECT_FLOAT_EQ(walker->turnSpeed, 0.0f);
    // The scene's rates stand; the tornado's set-up would have replaced them.
    EXPECT_FLOAT_EQ(jet->Acceleration, 1000.0f);
    EXPECT_FLOAT_EQ(walker->Deceleration, 1000.0f);
    EXPECT_FLOAT_EQ(eng->clock().time_scale, 1.0f);
}

// ------------------------------------------------------------- drive values

struct DriveCase {
    // Forward drive is negative and backward positive. A step that would cross a limit or zero
    // stops on it: -9990 less 20 gives -10000, not -10010, and 15 less 20 gives 0, not -5.
    // Backwards the gain is smaller and differs by unit: from 3040 the jet reaches 3040 + 1630 *
    // 0.02 = 3072.6 and the walker 3056.6.
    const char* name;
    bool walker;
    const char* control;  // held, or "" for released, "nothing" for a pointer over no control
    float start;
    float expect;  // after one step
};

[[maybe_unused]] void PrintTo(const DriveCase& c, std::ostream* os) {
    *os << c.name;
}

class UnitDrive : public UnitSteering, public ::testing::WithParamInterface<DriveCase> {};

TEST_P(UnitDrive, OneStep) {
    const DriveCase& c = GetParam();
    Steering s = of(c.walker);
    *s.Speed = c.start;
    // An empty name matches neither branch and leaves the released input from SetUp in place,
    // which is not the same as a pointer held over nothing: released, the drive fades; over
    // nothing, it stays.
    if (std::string(c.control) == "nothing")
        hold(Vec2{5, 5});
    else if (*c.control)
        hold(c.control);
    step();
    EXPECT_NEAR(*s.Speed, c.expect, 1e-3f);
}

// Deceleration and Acceleration are 1000: one step's change is 20.
INSTANTIATE_TEST_SUITE_P(Steering, UnitDrive,
                         ::testing::Values(
                             // Released, the drive fades at the full rate both ways.
                             DriveCase{"JetBackwardFades", false, "", 100, 80},
                             DriveCase{"JetForwardFadesAtFullRate", false, "", -100, -80},
                             DriveCase{"JetWithinAStepSnapsToRest", false, "", -20, 0},
                             DriveCase{"WalkerBackwardFades", true, "", 100, 80},
                             DriveCase{"WalkerForwardFadesAtFullRate", true, "", -100, -80},
                             DriveCase{"WalkerWithinAStepSnapsToRest", true, "", 15, 0},
                             // Held.
                             DriveCase{"JetForward", false, "Forward", 0, -20},
                             DriveCase{"WalkerForward", true, "Forward", 0, -20},
                             DriveCase{"JetForwardLimit", false, "Forward", -9990, -10000},
                             DriveCase{"WalkerForwardLimit", true, "Forward", -9995, -10000},
                             DriveCase{"JetLimitEvenReleased", false, "", -12000, -10000},
                             DriveCase{"JetBackBelowTheLimit", false, "Back", 3040,
                                       3040 + 1630 * kDt},
                             DriveCase{"WalkerBacksUpSlower", true, "Back", 3040, 3040 + 830 * kDt},
                             DriveCase{"JetBackStopsAt3050", false, "Back", 3050, 3050},
                             DriveCase{"WalkerBackStopsAt3050", true, "Back", 3050, 3050},
                             // A pointer over no control neither drives nor lets the drive fade.
                             DriveCase{"JetOverNothing", false, "nothing", -500, -500},
                             // Turning does not eat into the drive here, unlike the tornado.
                             DriveCase{"JetTurning", false, "Left", -500, -500}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- turn rate

struct TurnCase {
    const char* name;
    bool walker;
    int held;      // steps holding "LEFT" from rest
    int released;  // then steps released
    float expect;
};

[[maybe_unused]] void PrintTo(const TurnCase& c, std::ostream* os) {
    *os << c.name;
}

class UnitTurnRate : public UnitSteering, public ::testing::WithParamInterface<TurnCase> {};

// Ten held steps give 10 * 0.00035 = 0.0035, and ten released ones take off 0.0005, leaving 0.003.
// From 0.0035 it takes 70 released steps to reach 0, so the case with 100 also shows that the rate
// stops there. The limits are asserted after each step, so a brief overshoot cannot hide behind a
// correct end value.
TEST_P(UnitTurnRate, GainsAndLosesPerStepWithinItsClamp) {
    const TurnCase& c = GetParam();
    Steering s = of(c.walker);
    hold("Left");
    for (int i = 0; i < c.held; ++i) {
        step();
        ASSERT_LE(*s.turnSpeed, 0.07f);
    }
    release();
    for (int i = 0; i < c.released; ++i) {
        step();
        ASSERT_GE(*s.turnSpeed, 0.0f);
    }
    // The tolerance takes up rounding over hundreds of additions, yet is well below the smallest
    // change of one step, 0.00005.
    EXPECT_NEAR(*s.turnSpeed, c.expect, 2e-6f);
}

// Held, +0.0004 and -0.00005 a step, a net 0.00035, up to 0.07; released,
// -0.00005 a step down to 0.
INSTANTIATE_TEST_SUITE_P(Steering, UnitTurnRate,
                         ::testing::Values(TurnCase{"OneStep", false, 1, 0, 0.00035f},
                                           TurnCase{"TenSteps", false, 10, 0, 0.0035f},
                                           TurnCase{"JustUnderTheClamp", false, 199, 0, 0.06965f},
                                           TurnCase{"AtTheClamp", false, 200, 0, 0.07f},
                                           TurnCase{"HeldLong", true, 300, 0, 0.07f},
                                           TurnCase{"ReleasedTenSteps", false, 10, 10, 0.003f},
                                           TurnCase{"ReleasedToZero", true, 10, 100, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// The unit swings from `q` towards `target` as the steering does.
Quat swung(Quat q, Vec3 from, Vec3 target, float fraction) {
    // The fraction is a share of the turn still left, not an angle, so equal fractions turn the
    // unit less and less as it closes in on the target.
    return blend_towards(q, look_towards(q, target - from), fraction);
}

TEST_F(UnitSteering, FirstStepToTheOtherSideTurnsWithTheBuiltUpRateThenResetsIt) {
    hold("Right");
    step(20);
    EXPECT_TRUE(jet->right);
    EXPECT_TRUE(jet->resetturnL);
    // Copied before the switch of side, because the step that uses this rate also resets it.
    const float built = jet->turnSpeed;
    EXPECT_NEAR(built, 20 * 0.00035f, 1e-6f);
    SceneObject& unit = jet->object();
    const Vec3 at = unit.position();
    const Vec3 left = eng->scene()->find("JetLeft")->position();
    Quat expect = swung(unit.rotation(), at, left, (built + 0.0004f) * kDt);
    // Starts from the result of the first swing, not from the unit's rotation; the two shares add
    // up in order.
    expect = swung(expect, at, left, (built + 0.00035f) * kDt + 0.0006f);
    hold("Left");
    step();
    EXPECT_TRUE(jet->left);
    EXPECT_FALSE(jet->right);
    EXPECT_FLOAT_EQ(jet->turnSpeed, 0.0f);
    EXPECT_FALSE(jet->resetturnL);
    EXPECT_TRUE(jet->resetturnR);  // armed for the next turn to the right
    EXPECT_NEAR(glm::dot(unit.rotation(), expect), 1.0f, 1e-6f);
    // The next left step builds the rate again from 0.
    step();
    EXPECT_NEAR(jet->turnSpeed, 0.00035f, 1e-6f);
}

TEST_F(UnitSteering, KeepsSwingingTowardsTheLastSideWithNoPointerHeld) {
    hold("Right");
    step();
    release();
    SceneObject& unit = walker->object();
    const Vec3 right = eng->scene()->find("WalkerRight")->position();
    float yaw = 0;
    // The single held step leaves a rate of 0.00035, which is used up after 7 released steps. From
    // then on the fixed 0.0006 alone turns the unit, and 200 steps of it close about 11 percent of
    // the gap, some 5 degrees of 45.
    for (int i = 0; i < 200; ++i) {
        const Quat before = unit.rotation();
        const float rate = walker->turnSpeed;
        step();
        const float expect_rate = std::max(0.0f, rate - 0.00005f);
        ASSERT_NEAR(walker->turnSpeed, expect_rate, 1e-7f);
        const Quat expect = swung(before, unit.position(), right, expect_rate * kDt + 0.0006f);
        ASSERT_NEAR(glm::dot(unit.rotation(), expect), 1.0f, 1e-6f) << "step " << i;
        // Yaw is measured from the z axis towards x, so a unit facing along z has 0 and a turn to
        // the right counts up.
        const float now = glm::degrees(std::atan2(unit.forward().x, unit.forward().z));
        // Strictly greater, so a swing that stalls once the rate has run out fails here.
        ASSERT_GT(now, yaw) << "step " << i;
        yaw = now;
    }
    EXPECT_LT(yaw, 45.0f);  // towards the point 45 degrees to its right, never past it
}

TEST_F(UnitSteering, VelocityIsCappedBeforeThisStepsPush) {
    jet->GameUnit->set_velocity({0, 0, 30});
    step();
    EXPECT_NEAR(glm::length(jet->GameUnit->velocity()), 10.0f, 1e-4f);  // MaxSpeed, no push
    jet->GameUnit->set_velocity({30, 0, 0});
    // With no pointer held the drive first fades by 20 to -80, and that value makes the push: 80 *
    // 0.02 = 1.6 newtons on 2 kg for 0.02 s adds 0.016 to the speed along z.
    jet->Speed = -100;
    step();
    // Capped to 10 along x, then pushed along its forward by 0 - (-80) * dt
    // newtons on 2 kg for one step.
    const Vec3 v = jet->GameUnit->velocity();
    EXPECT_NEAR(v.x, 10.0f, 1e-4f);
    EXPECT_NEAR(v.z, 80 * kDt / 2 * kDt, 1e-5f);
}

TEST_F(UnitSteering, SlidesAlongItsForwardAtAlwaysmove) {
    walker->Alwaysmove = 5;
    const Vec3 before = walker->object().position();
    step(10);
    // At 5 units a second a step covers 0.1, so ten steps make 1 unit along z. The drive is at
    // rest, so this slide does not depend on it.
    EXPECT_NEAR(walker->object().position().z - before.z, 10 * 5 * kDt, 1e-4f);
    EXPECT_NEAR(walker->object().position().x, before.x, 1e-4f);
}

// ------------------------------------------------------------- play counter

struct CountCase {
    float stored;  // -1: no key yet
    int shown;     // the set switched on, 0 for none
};

[[maybe_unused]] void PrintTo(const CountCase& c, std::ostream* os) {
    *os << "stored " << c.stored << " shows set " << c.shown;
}

class JetPlays : public ::testing::TestWithParam<CountCase> {};

// Gives the number of the one active set, 0 if none is active, and -1 as soon as a second one is
// found, so two sets shown at once cannot pass for a valid answer.
int shown_set(Engine& e) {
    int shown = 0;
    for (SceneObject* o : e.scene()->all_objects())
        for (int i = 1; i <= 5; ++i)
            if (o->name() == "Set" + std::to_string(i) && o->active_self()) shown = shown ? -1 : i;
    return shown;
}

TEST_P(JetPlays, TheSharedCounterPicksTheSetAndNeverWraps) {
    const CountCase& c = GetParam();
    auto e = make_engine();
    // Without a stored key the counter counts from 0, so the value expected afterwards is 1.
    if (c.stored >= 0) e->prefs().set_float("Loyaltycount", c.stored);
    std::string written;
    // Hooked in after the starting value is stored and before the scene loads, so the record holds
    // just what the scene writes. One entry after two frames means the count goes up once per
    // load, not once per frame.
    e->prefs().on_write = [&](const std::string& key, const std::string&) { written += key + ";"; };
    ASSERT_TRUE(e->load_scene_now("test_units_steer"));
    e->frame();
    e->frame();
    EXPECT_EQ(shown_set(*e), c.shown);
    EXPECT_FLOAT_EQ(e->prefs().get_float("Loyaltycount"), (c.stored < 0 ? 0 : c.stored) + 1);
    EXPECT_EQ(written, "Loyaltycount;") << "the walker counts nothing";
}

// The values sit on both sides of the borders: sets 1 to 5 start at 1, 4, 10, 20 and 28, and from
// 600 on none is shown while the count still goes up.
INSTANTIATE_TEST_SUITE_P(Windows, JetPlays,
                         ::testing::Values(CountCase{-1, 0}, CountCase{1, 1}, CountCase{3, 1},
                                           CountCase{4, 2}, CountCase{9, 2}, CountCase{10, 3},
                                           CountCase{19, 3}, CountCase{20, 4}, CountCase{27, 4},
                                           CountCase{28, 5}, CountCase{599, 5}, CountCase{600, 0},
                                           CountCase{1000, 0}));

TEST(JetPlaysWithoutL1, CountsButShowsNoSet) {
    std::ifstream in(std::string(TORNADO_SOURCE_DIR) +
                     "/tests/content/scenes/test_units_steer.json");
    std::stringstream text;
    text << in.rdbuf();
    std::string scene = text.str();
    const std::string flag = "\"L1\": true";
    // Replacing at a position that was not found would throw, so a change in the scene's spelling
    // of the flag is reported here instead.
    ASSERT_NE(scene.find(flag), std::string::npos);
    scene.replace(scene.find(flag), flag.size(), "\"L1\": false");
    auto e = make_engine();
    // With the flag on, a count of 5 falls in the range of set 2, so showing no set is due to the
    // flag and not to the count.
    e->prefs().set_float("Loyaltycount", 5);
    std::string errors;
    ASSERT_TRUE(testing_support::load_inline_scene(*e, "test_units_steer_no_l1", scene, &errors))
        << errors;
    e->frame();
    e->frame();
    EXPECT_EQ(shown_set(*e), 0);
    EXPECT_FLOAT_EQ(e->prefs().get_float("Loyaltycount"), 6.0f);
}

}  // namespace
