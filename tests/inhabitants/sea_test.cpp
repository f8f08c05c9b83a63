// Lifeboats from the davit to the open sea, and icebergs that each react to
// the first ship that runs into them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "inhabitants/ice_burg_trigger.h"
#include "inhabitants/lifeboat.h"
#include "inhabitants_support.h"
#include "platform/physics/physics_components.h"
#include "support/test_engine.h"

using namespace engine;
using namespace inhabitants_test;

namespace {

// Follows lifeboats and icebergs through their contacts with other objects and checks what
// appears, vanishes or is switched on. The fixture tests share one sea scene; some let it run by
// itself, while others push an object from point to point to make contacts begin and end. The
// turning tests build a scene with one boat and nothing else, so that its heading depends on the
// turn rate alone. Events are caught by sampling every frame, so their times are accurate to about
// one frame.
struct SeaScene : ::testing::Test {
    std::unique_ptr<Engine> eng = testing_support::make_engine();
    void SetUp() override { ASSERT_TRUE(eng->load_scene_now("test_inhabitants_sea")); }
    ObjectHandle named(const char* n) {
        SceneObject* o = first_named(*eng, n);
        return o ? o->handle() : ObjectHandle();
    }
};

TEST_F(SeaScene, AReleasedBoatTakesTheHangingOnesPlaceFallsAndSailsOn) {
    ObjectHandle hanging = named("HangingBoat");
    ObjectHandle falling = named("FallingBoat");
    // Each time stays at -1 until the first frame in which its event is seen.
    double hanging_gone = -1, landed = -1, falling_gone = -1;
    run(*eng, 3.0, [&] {
        if (hanging_gone < 0 && !hanging) hanging_gone = now(*eng);
        if (landed < 0 && first_named(*eng, "SailingBoat")) {
            landed = now(*eng);
            // Inside the callback a failed ASSERT leaves only the callback, which is enough to
            // keep the lines below from using a lost handle.
            ASSERT_TRUE(falling) << "the falling boat goes 0.05 s after the landing, not with it";
            SceneObject* sailing = first_named(*eng, "SailingBoat");
            // The sailing boat must take over both place and turn from the falling one, so that
            // the swap does not show as a jump.
            EXPECT_LT(glm::length(sailing->position() - falling->position()), 0.1f);
            EXPECT_NEAR(std::abs(glm::dot(sailing->rotation(), falling->rotation())), 1.0f, 1e-4f);
        }
        if (falling_gone < 0 && !falling) falling_gone = now(*eng);
    });
    EXPECT_GT(hanging_gone, 0.3) << "the released boat reached the hanging one";
    EXPECT_LT(hanging_gone, 1.0);
    // Fixes the order of events: the hanging boat goes first, then the landing; a landing never
    // seen would leave -1 and fail here.
    ASSERT_GT(landed, hanging_gone);
    // The margin of 0.02 s allows for both times being read once per frame.
    EXPECT_NEAR(falling_gone - landed, 0.05, 0.02);
    EXPECT_EQ(count_named(*eng, "SailingBoat"), 1u);
}

TEST_F(SeaScene, ABoatTouchingTheSeaTwiceLandsOnce) {
    ObjectHandle dunker = named("Dunker");
    structures_test::drive(*eng, dunker, {30, 4, 0}, {30, 0.5f, 0}, 0.5);
    // The way up takes 0.03 s, less than the 0.05 s the boat lives on after landing, so it can
    // leave the water and touch it again while it still exists.
    structures_test::drive(*eng, dunker, {30, 0.5f, 0}, {30, 4, 0}, 0.03);  // out before it goes
    structures_test::drive(*eng, dunker, {30, 4, 0}, {30, 0.5f, 0}, 0.03);
    run(*eng, 0.5);
    EXPECT_FALSE(dunker);
    // A second landing would have left a second sailing boat.
    EXPECT_EQ(count_named(*eng, "SailingBoat"), 1u);
}

TEST_F(SeaScene, ALandingWithNoSailingBoatsStillRemovesTheFallingBoat) {
    ObjectHandle drop = named("EmptyDrop");
    run(*eng, 2.0);
    // The removal must not hang on a sailing boat being made, or an empty list would leave the
    // falling boat in the sea.
    EXPECT_FALSE(drop);
}

TEST_F(SeaScene, EachIcebergSwitchesItsBrokenWaterOnForTheFirstShipOnly) {
    ObjectHandle ship = named("Ship"), barge = named("Barge");
    ObjectHandle broken1 = named("Broken1"), broken2 = named("Broken2");
    // The barge goes to the second iceberg, which must neither react nor count it as its first
    // ship, since the real ship has to set it off at the end.
    structures_test::drive(*eng, barge, {20, 0, 80}, {20, 0, 62}, 0.5);  // not a ship
    EXPECT_FALSE(broken2->active_self());
    structures_test::drive(*eng, ship, {0, 0, 80}, {0, 0, 62}, 0.5);
    EXPECT_TRUE(broken1->active_self());
    // Switched off by hand, so that a second reaction of the first iceberg would be visible as it
    // coming on again.
    broken1->set_active(false);
    // Backing away ends the first contact, so the next approach is a new one and only the
    // iceberg's own memory can stop it.
    structures_test::drive(*eng, ship, {0, 0, 62}, {0, 0, 80}, 0.5);
    structures_test::drive(*eng, ship, {0, 0, 80}, {0, 0, 62}, 0.5);
    EXPECT_FALSE(broken1->active_self()) << "the first iceberg reacted twice";
    // Goes sideways from the first iceberg at x 0 to the second at x 20, showing that the memory
    // is kept per iceberg.
    structures_test::drive(*eng, ship, {0, 0, 62}, {20, 0, 62}, 0.5);
    EXPECT_TRUE(broken2->active_self()) << "the second iceberg reacts on its own";
}

// --- a sailing boat: turning, pushed, its height locked ------------------------------

struct TurnCase {
    const char* name;
    // Neg brings a positive rate down to zero and Pos brings a negative one up; a rate already
    // past zero for its flag stops at once, and with both set any rate does.
    bool neg, pos;
    float turn;     // starting TurnS
    int steps;      // physics steps until it is 0 (0: never)
    float degrees;  // how far it turns in all, left (about its down axis)
};

class SailingTurn : public ::testing::TestWithParam<TurnCase> {};

TEST_P(SailingTurn, TheRateStepsTowardsZeroAndStaysThere) {
    const TurnCase& k = GetParam();
    auto eng = testing_support::make_engine();
    nlohmann::json scene = {{"objects",
                             {{{"name", "Boat"},
                               {"components",
                                {{{"type", "lifeboat"},
                                  {"OnWater", true},
                                  {"Neg", k.neg},
                                  {"Pos", k.pos},
                                  {"TurnS", k.turn}}}}}}}};
    ASSERT_TRUE(testing_support::load_inline_scene(*eng, "turn", scene.dump()));
    SceneObject* boat = eng->scene()->find("Boat");
    auto* c = boat->get_component<lifeboat>();
    // Zero stands for not stopped yet, which is also what the case that never stops expects.
    int zero_at = 0;
    const std::uint64_t steps0 = eng->clock().steps;
    // The boat starts unturned and facing along z, which is a yaw of 0, so no first difference is
    // made up.
    float heading = 0, last = 0;
    structures_test::run(*eng, 10.0, [&] {
        if (!zero_at && c->TurnS == 0) zero_at = int(eng->clock().steps - steps0);
        const Vec3 f = boat->forward();
        float yaw = glm::degrees(std::atan2(f.x, f.z));
        float d = yaw - last;
        // Takes the short way round the seam: from 179 to -179 the raw difference is -358, and
        // adding 360 gives the true 2 degrees.
        if (d > 180) d -= 360;
        if (d < -180) d += 360;
        heading += d;
        last = yaw;
    });
    if (k.steps) {
        // The rate is looked at once per frame, not once per step, so the count may be a step or
        // two off.
        EXPECT_NEAR(zero_at, k.steps, 2);
    } else {
        EXPECT_EQ(zero_at, 0);
    }
    EXPECT_NEAR(-heading, k.degrees, 0.05f) << "a positive rate turns it left";
}

// The rate changes by 0.005 each step, so starting from 2 it takes 400 steps and 0.02 * (800 -
// 401) = 7.98 degrees. With neither flag the boat turns 1 degree per second for the whole run: 499
// steps of 0.02 give 9.98.
INSTANTIATE_TEST_SUITE_P(
    Table, SailingTurn,
    ::testing::Values(
        // 1 degree per second gone in 200 steps: 0.02 * (200 - 0.005 * 200 * 201 / 2) degrees.
        TurnCase{"NegFromOne", true, false, 1.0f, 200, 1.99f},
        TurnCase{"NegFromTwoTurnsTwiceAsLong", true, false, 2.0f, 400, 7.98f},
        TurnCase{"NegWithANegativeRateStopsAtOnce", true, false, -1.0f, 1, 0.0f},
        TurnCase{"PosFromMinusOne", false, true, -1.0f, 200, -1.99f},
        TurnCase{"BothStopAnyRateInOneStep", true, true, 3.0f, 1, 0.0f},
        TurnCase{"NeitherKeepsTurning", false, false, 1.0f, 0, 9.98f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SeaScene, ASailingBoatIsPushedAlongItsOwnXAndItsHeightLockedAfter10s) {
    ContentErrors errors;
    const ObjectDef* def = eng->content().template_def("test_inh_sailing_boat", errors);
    ASSERT_NE(def, nullptr);
    // Turned 90 degrees so that its own x differs from the world's, and a push along the wrong one
    // would fail.
    SceneObject* sailing = eng->scene()->instantiate(*def, {0, 5, 30}, euler_degrees({0, 90, 0}));
    ObjectHandle boat = sailing->handle();
    auto* body = boat->get_component<RigidBody>();
    run(*eng, 1.0);
    const Vec3 v = body->velocity();
    EXPECT_GT(glm::length(v), 1.5f);
    EXPECT_GT(glm::dot(glm::normalize(v), boat->right()), 0.99f) << "pushed along its own x";
    // Together with the first second this makes 9.9 s, and the next run 10.1 s, on either side of
    // the lock at 10 s.
    run(*eng, 8.9);
    EXPECT_FALSE(body->freeze_position_y);
    run(*eng, 0.2);
    EXPECT_TRUE(body->freeze_position_y);
    // Only the height may be locked; freezing any other axis would stop the boat from sailing or
    // turning.
    for (bool other : {body->freeze_position_x, body->freeze_position_z, body->freeze_rotation_x,
                       body->freeze_rotation_y, body->freeze_rotation_z})
        EXPECT_FALSE(other);
}

}  // namespace
