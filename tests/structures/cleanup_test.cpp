// The small components that sink, splash, fade, switch and clear the short-lived
// things destruction leaves behind.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/physics_components.h"
#include "platform/render/render_components.h"
#include "structures/sink_speed.h"
#include "structures/structures_support.h"
#include "support/test_engine.h"

using namespace engine;
using namespace structures_test;

namespace {

// Steps small scenes frame by frame and compares what is left with times worked out by hand. The
// fixture gives every sea test its own engine and loaded scene, so nothing carries over between
// them; the enable-timer test loads its own. Objects that may go are held as handles, which turn
// false once the object is removed, while raw component pointers are read only while their owner
// still stands. Deadlines are bracketed: one check shortly before the moment, one shortly after.
struct StructuresSea : ::testing::Test {
    std::unique_ptr<Engine> eng = testing_support::make_engine();
    void SetUp() override { ASSERT_TRUE(eng->load_scene_now("test_structures_sea")); }
    ObjectHandle named(const char* n) { return first_named(*eng, n)->handle(); }
};

// Into the sea, out, and in again: one fade, about FadeTime long, ending just
// above alpha 0, white from its first frame.
TEST_F(StructuresSea, FadeOutTouchedTwiceFadesOnce) {
    ObjectHandle crate = named("Crate");
    auto* renderer = crate->get_component<MeshRenderer>();
    const float start = renderer->color().a;
    ASSERT_LT(start, 1.0f);
    double touched = -1;
    // Latches the first frame whose red is exactly 1 and ignores every later one. The alpha
    // tolerance is one 1/60 s frame of a 22 s fade, plus 1 % for rounding.
    auto note = [&] {
        if (touched >= 0 || renderer->color().r != 1.0f) return;
        touched = now(*eng);
        // The touch came in this frame's physics step: one frame of fade at most.
        EXPECT_NEAR(renderer->color().a, start, start / 22 / 60 * 1.01);
        EXPECT_EQ(renderer->color().g, 1.0f);
        EXPECT_EQ(renderer->color().b, 1.0f);
    };
    drive(*eng, crate, {0, 4, 0}, {0, 0, 0}, 1.0, note);
    ASSERT_GT(touched, 0) << "the fade never began";
    drive(*eng, crate, {0, 0, 0}, {0, 4, 0}, 1.0);
    drive(*eng, crate, {0, 4, 0}, {0, 0, 0}, 1.0);
    // run takes a duration, so the current time is subtracted to land on a moment counted from the
    // touch. 11 s is half of 22 s, hence half the starting alpha.
    run(*eng, touched + 11.0 - now(*eng));
    EXPECT_NEAR(renderer->color().a, start * 0.5f, 0.01f);
    // With 0.1 s left the alpha is about start * 0.1 / 22, or 0.0045 * start, which is under 0.01
    // because start is below 1.
    run(*eng, touched + 21.9 - now(*eng));
    EXPECT_GT(renderer->color().a, 0.0f);
    EXPECT_LT(renderer->color().a, 0.01f);
    const float last = renderer->color().a;
    run(*eng, 0.2);
    const float ended = renderer->color().a;
    EXPECT_LE(ended, last);
    EXPECT_GT(ended, 0.0f) << "the fade stops short of its target";
    run(*eng, 5.0);  // a second fade from the second touch would still be running
    EXPECT_EQ(renderer->color().a, ended);
}

TEST_F(StructuresSea, DestroyGameOBJMatchesTheNameOceanNotTheTag) {
    ObjectHandle on_ocean = named("DropOnOcean");
    ObjectHandle on_look_alike = named("DropOnLookAlike");
    run(*eng, 1.5);
    EXPECT_FALSE(on_ocean);
    EXPECT_TRUE(on_look_alike);
}

TEST_F(StructuresSea, SplashBringsOneUprightSplashAndTheThingIsGone) {
    ObjectHandle diver = named("Diver");
    run(*eng, 1.5);
    EXPECT_FALSE(diver);
    ASSERT_EQ(count_named(*eng, "SplashFx"), 1u);
    SceneObject* fx = first_named(*eng, "SplashFx");
    EXPECT_NEAR(fx->position().x, -3, 1e-4);
    // A quaternion and its negative are the same turn, so w may be 1 or -1 for an upright copy.
    EXPECT_NEAR(std::abs(fx->rotation().w), 1.0f, 1e-6);
}

TEST_F(StructuresSea, SinkobjectsFallsThroughAfter24sAndGoesAt26s) {
    ObjectHandle rubble = named("Rubble");
    // The checks fall at 23.9, 24.9, 25.85 and 26.05 s. Once the collider is a trigger the seabed
    // no longer holds the rubble up, so its height drops before it is removed.
    run(*eng, 23.9);
    EXPECT_NEAR(rubble->position().y, 0.5f, 0.05f) << "rests on the seabed";
    EXPECT_FALSE(rubble->get_component<Collider>()->is_trigger);
    run(*eng, 1.0);
    EXPECT_TRUE(rubble->get_component<Collider>()->is_trigger);
    EXPECT_LT(rubble->position().y, 0.4f) << "still resting on the seabed";
    run(*eng, 0.95);
    EXPECT_TRUE(rubble);
    run(*eng, 0.2);
    EXPECT_FALSE(rubble);
}

TEST_F(StructuresSea, SinkSpeedAcceleratesAlongTheOwnDownAxis) {
    ObjectHandle hull = named("Hull");
    const Vec3 down = hull->down();
    const Vec3 start = hull->position();
    // Steps are counted from the clock rather than worked out from the 10 s, because the speed
    // grows once per physics step. With n = 500 the speed would be 0.0001 + 0.0005 = 0.0006 and
    // the distance 0.02 * (0.05 + 0.12525) = 0.003505.
    const std::uint64_t steps0 = eng->clock().steps;
    run(*eng, 10.0);
    const double n = double(eng->clock().steps - steps0);
    const float speed = hull->get_component<SinkSpeed>()->SinkSpeed1;
    EXPECT_NEAR(speed, 0.0001 + n * 0.000001, 1e-7);
    // Speeds after 1..n steps, each for one step.
    const double travelled = 0.02 * (n * 0.0001 + 0.000001 * n * (n + 1) / 2);
    const Vec3 moved = hull->position() - start;
    EXPECT_NEAR(glm::dot(moved, down), travelled, 1e-5);
    // Taking away the part of the move that lies along down leaves only the sideways drift.
    EXPECT_NEAR(glm::length(moved - down * glm::dot(moved, down)), 0.0f, 1e-6)
        << "left its own down axis";
    // Guards the test itself: with an upright hull, sinking along the world's down would pass as
    // well.
    EXPECT_GT(std::abs(down.x), 0.99f) << "the turned hull's down is sideways";
}

TEST_F(StructuresSea, StructuresTimersClearAndSwitchOff) {
    ObjectHandle flare = named("Flare");
    ObjectHandle lantern = named("Lantern");
    // The lantern is checked at 1.95 and 2.05 s, the flare at 2.95 and 3.05 s.
    run(*eng, 1.95);
    EXPECT_TRUE(lantern->active_self());
    run(*eng, 0.1);
    ASSERT_TRUE(lantern) << "switched off, not removed";
    EXPECT_FALSE(lantern->active_self());
    run(*eng, 0.9);
    EXPECT_TRUE(flare);
    run(*eng, 0.1);
    EXPECT_FALSE(flare);
}

TEST(EnableTimer, SwitchesOnOneByOneAndTheLastOffAfterThreeFinalWaits) {
    auto eng = testing_support::make_engine();
    ASSERT_TRUE(eng->load_scene_now("test_structures_enable"));
    SceneObject* obj[5];
    const char* names[5] = {"A", "B", "C", "D", "X"};
    // The same index stands for one object in obj, names and each row's on. Raw pointers last the
    // whole run because these objects are switched, not removed.
    for (int i = 0; i < 5; ++i) obj[i] = first_named(*eng, names[i]);
    // Waits 0.5, 1, 1.5 and 2 s: on at 0.5, 1.5, 3 and 5 s; X off at 9 s.
    struct Check {
        double t;
        bool on[5];
    };
    const Check checks[] = {
        {0.05, {false, false, false, false, true}}, {0.55, {true, false, false, false, true}},
        {1.45, {true, false, false, false, true}},  {1.55, {true, true, false, false, true}},
        {3.05, {true, true, true, false, true}},    {4.95, {true, true, true, false, true}},
        {5.05, {true, true, true, true, true}},     {8.95, {true, true, true, true, true}},
        {9.05, {true, true, true, true, false}},
    };
    for (const Check& c : checks) {
        // X's end counts from C's 3 s: three waits of 2 s, the first of which brings D on at 5 s,
        // give 9 s.
        run(*eng, c.t - now(*eng));
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(obj[i]->active_self(), c.on[i]) << names[i] << " at " << c.t;
    }
}

}  // namespace
