// Damage dressing: weapon effects swapping materials, the flicker of lit
// objects, a cannon hit, and a smoke stack collapsing.
#include <gtest/gtest.h>

#include <vector>

#include "platform/content/content.h"
#include "platform/physics/physics_components.h"
#include "platform/random.h"
#include "platform/render/render_components.h"
#include "structures/power_on.h"
#include "structures/structures_support.h"
#include "support/test_engine.h"

using namespace engine;
using namespace structures_test;

namespace {

// Checks visible damage by material index, active flags and frame-by-frame timing. The dressing
// scene serves both the weapon-effect test and the smoke stack, each in a fresh engine, while the
// flicker has its own scene and a finer frame. The flicker tests choose a seed first, reseed the
// engine just before the lamp wakes, and then record each change of state to compare with
// intervals built from the drawn value. The stack test is one long sequence, so each run adds to
// the time already passed.
int material_of(SceneObject* o) {
    return o->get_component<MeshRenderer>()->material.index;
}

TEST(StructuresDressing, WeaponEffectsDressAndCannonBreaks) {
    auto eng = testing_support::make_engine();
    ASSERT_TRUE(eng->load_scene_now("test_structures_dressing"));
    SceneObject* shop = eng->scene()->find("Shop");
    SceneObject* tank = eng->scene()->find("Tank");
    ObjectHandle pylon = eng->scene()->find("Pylon")->handle();
    // Taken before the run, since the pylon is gone by the time its replacement is compared with
    // it.
    Vec3 pylon_at = pylon->position();
    run(*eng, 1.5);
    // A building that is also a car ends with the car's material: that step runs last.
    EXPECT_EQ(material_of(shop), eng->content().material_index("Burnt"));
    EXPECT_EQ(material_of(tank), eng->content().material_index("Burnt"));
    EXPECT_FALSE(pylon);
    ASSERT_EQ(count_named(*eng, "WallPiece"), 1u);
    EXPECT_EQ(first_named(*eng, "WallPiece")->position(), pylon_at);
}

// Frames of 1 ms, so the flicker's steps show to the millisecond.
std::unique_ptr<Engine> fine_engine() {
    EngineConfig c = testing_support::test_config();
    // run and drive read their step from this same setting, so they follow the finer frame without
    // being told.
    c.fixed_frame_seconds = 0.001;
    return std::make_unique<Engine>(c);
}

// The seed among the first 20,000 whose first float draw in the flicker's
// range lies closest to the low (or high) end.
std::uint64_t seed_for_flicker_end(bool high) {
    std::uint64_t best = 1;
    // Both starting values lie outside 0.05 to 0.4, so seed 1 always replaces them. The strict
    // comparison below keeps the earliest of equal draws.
    float best_v = high ? 0.0f : 1.0f;
    for (std::uint64_t s = 1; s <= 20000; ++s) {
        float v = Random(s).range_float(0.05f, 0.4f);
        if (high ? v > best_v : v < best_v) best_v = v, best = s;
    }
    return best;
}

// The parameter picks the end of the range: false for the shortest interval, true for the longest.
class PowerONFlicker : public ::testing::TestWithParam<bool> {};

TEST_P(PowerONFlicker, OffTwoOnOneOffOneOnBrieflyThenOffForGood) {
    const bool high = GetParam();
    auto eng = fine_engine();
    ASSERT_TRUE(eng->load_scene_now("test_structures_power"));
    SceneObject* lamp = first_named(*eng, "Lamp");
    SceneObject* on = lamp->child("On");
    SceneObject* off = lamp->child("Off");
    // The scene's opening frames pass before the reseed, so draws made there cannot use up the
    // chosen one. The lamp is activated straight after, and the bounds on blicktime below confirm
    // that it got the intended value.
    run(*eng, 0.05);
    eng->random().seed(seed_for_flicker_end(high));
    lamp->set_active(true);

    struct Change {
        double t;
        bool lit;
    };
    std::vector<Change> changes;
    // Read after activation, so the list holds only changes from the lamp's first state. It starts
    // lit, which makes the first entry an "off".
    bool lit = on->active_self();
    run(*eng, 2.5, [&] {
        ASSERT_NE(on->active_self(), off->active_self()) << "both versions or neither showing";
        if (on->active_self() != lit) changes.push_back({now(*eng), lit = on->active_self()});
    });

    const float b = lamp->get_component<PowerON>()->blicktime;
    if (high) {
        EXPECT_GT(b, 0.3995f);
    } else {
        EXPECT_LT(b, 0.0505f);
    }
    // Must hold before the entries are indexed. It also rules out a sixth change in the rest of
    // the 2.5 s.
    ASSERT_EQ(changes.size(), 5u);
    const bool want_lit[] = {false, true, false, true, false};
    // The intervals add up to 4b + 0.07: 1.67 s for b = 0.4 and 0.27 s for b = 0.05, the totals
    // checked below.
    const double want_len[] = {2 * b, b, b, 0.07};
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(changes[i].lit, want_lit[i]) << i;
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(changes[i + 1].t - changes[i].t, want_len[i], 0.0025) << "interval " << i;
    EXPECT_NEAR(changes[4].t - changes[0].t, high ? 1.67 : 0.27, 0.005);
    EXPECT_FALSE(on->active_self());
    EXPECT_TRUE(off->active_self());

    // Without the flicker the unlit version never shows.
    SceneObject* steady = eng->scene()->find("Steady");
    EXPECT_TRUE(steady->child("On")->active_self());
    EXPECT_FALSE(steady->child("Off")->active_self());
}

INSTANTIATE_TEST_SUITE_P(RangeEnds, PowerONFlicker, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) {
                             return i.param ? "longest" : "shortest";
                         });

TEST(SmokeStack, CollapsesDropsCablesStopsSmokeAndClearsInTheSea) {
    auto eng = testing_support::make_engine();
    ASSERT_TRUE(eng->load_scene_now("test_structures_dressing"));
    SceneObject* stack = eng->scene()->find("Stack");
    ObjectHandle rope = stack->child("Rope")->handle();
    ObjectHandle rope2 = stack->child("Rope2")->handle();
    ObjectHandle smoke = stack->child("Smoke")->handle();
    SceneObject* sparks = stack->child("Sparks");
    SceneObject* sparks2 = stack->child("Sparks2");
    SceneObject* bars = stack->child("Bars");
    ObjectHandle stack_h = stack->handle();

    run(*eng, 0.1);
    EXPECT_TRUE(sparks->active_self());
    EXPECT_TRUE(bars->active_self());
    EXPECT_FALSE(sparks2->active_self());
    EXPECT_TRUE(rope->get_component<RigidBody>()->is_kinematic) << "the cables hang still at first";
    // Now 0.7 s in: the cables have been let go, but are still there to be read.
    run(*eng, 0.6);
    for (const ObjectHandle& r : {rope, rope2}) {
        auto* body = r->get_component<RigidBody>();
        EXPECT_FALSE(body->is_kinematic);
        EXPECT_TRUE(body->use_gravity);
    }
    run(*eng, 0.5);
    EXPECT_LT(rope->position().y, 7.5f) << "the cable does not fall";
    run(*eng, 1.5);  // 2.7 s in
    EXPECT_FALSE(rope);
    EXPECT_FALSE(rope2);
    EXPECT_TRUE(sparks2->active_self());
    // The emitter has to outlive the stack's cables here, detached from its parent, so that smoke
    // already in the air can finish before the emitter goes.
    ASSERT_TRUE(smoke);
    EXPECT_EQ(smoke->parent(), nullptr);
    auto* emitter = smoke->get_component<ParticleEmitter>();
    EXPECT_EQ(emitter->max_particles, 0);
    EXPECT_TRUE(emitter->remove_when_finished);
    run(*eng, 1.0);
    EXPECT_FALSE(smoke) << "the smoke emitter stays after its last particle";

    // Into the sea, out, and in again: removed 35 s after the first touch.
    double touched = -1;
    auto note_touch = [&] {
        // The handle is tested before it is followed. Going from height 8 to 0 in 1 s, the stack
        // passes below 1 after about 0.875 s.
        if (touched < 0 && stack_h && stack_h->position().y < 1.0f) touched = now(*eng);
    };
    drive(*eng, stack_h, {40, 8, 0}, {40, 0, 0}, 1.0, note_touch);
    drive(*eng, stack_h, {40, 0, 0}, {40, 8, 0}, 1.0);
    drive(*eng, stack_h, {40, 8, 0}, {40, 0, 0}, 1.0);
    ASSERT_GT(touched, 0);
    // The second dip comes about 2 s after the first, so a countdown restarted by it would leave
    // the stack standing at the 35.2 s check.
    run(*eng, touched + 34.8 - now(*eng));
    EXPECT_TRUE(stack_h);
    run(*eng, 0.4);
    EXPECT_FALSE(stack_h);
}

}  // namespace
