// Animals that face the tornado, cows that flee its ground marks and calm
// down, and a walker's foot stepping in its cadence.
#include <gtest/gtest.h>

#include "inhabitants/animal_move.h"
#include "inhabitants/footmove.h"
#include "inhabitants_support.h"
#include "support/test_engine.h"

using namespace engine;
using namespace inhabitants_test;

namespace {

struct AnimalsScene : ::testing::Test {
    std::unique_ptr<Engine> eng = testing_support::make_engine();
    ObjectHandle tornado, cow, marks;
    Footmove* cow_move = nullptr;
    void SetUp() override {
        ASSERT_TRUE(eng->load_scene_now("test_inhabitants_animals"));
        tornado = first_named(*eng, "Tornado")->handle();
        cow = first_named(*eng, "Cow")->handle();
        marks = first_named(*eng, "ParticalsGroundmarksF2")->handle();
        cow_move = cow->get_component<Footmove>();
    }
    // The tornado 7 m from the cow: its big volume covers it, the small one not.
    void cover_cow() { tornado->set_position(cow->position() + Vec3(0, 0, -7)); }
    void leave_cow() { tornado->set_position({0, 0, -100}); }
    float facing_marks(const SceneObject& o) const {
        return glm::dot(o.forward(), glm::normalize(marks->position() - o.position()));
    }
};

TEST_F(AnimalsScene, ATouchedCowBacksAwayEverFasterToJustBelowPointEight) {
    eng->frame();
    cover_cow();
    std::uint64_t start = 0, reached = 0;
    const Vec3 from = cow->position();
    // The tornado keeps after the cow, so its volume stays on it.
    run(*eng, 45.0, [&] {
        if (!start && cow_move->TEST) start = eng->clock().steps;
        if (start && !reached && cow_move->FootSpeed < -0.8f) reached = eng->clock().steps;
        cover_cow();
    });
    ASSERT_GT(start, 0u) << "the tornado's volume never touched the cow";
    ASSERT_GT(reached, 0u);
    EXPECT_GE(reached - start, 1143u - 2);
    EXPECT_LE(reached - start, 2001u);
    EXPECT_GT(cow_move->FootSpeed, -0.8f - 0.0007f) << "it stops just below -0.8";
    EXPECT_GT(facing_marks(*cow), 0.95f) << "it faces the ground marks";
    const Vec3 moved = cow->position() - from;
    EXPECT_GT(glm::length(moved), 5.0f);
    EXPECT_LT(glm::dot(glm::normalize(moved), cow->forward()), -0.95f)
        << "backing away, not walking";
}

TEST_F(AnimalsScene, WhenTheTornadoLeavesTheCowCalmsAndStopsReactingAfter10s) {
    eng->frame();
    cover_cow();
    run(*eng, 5.0);
    ASSERT_TRUE(cow_move->TEST);
    leave_cow();
    run(*eng, 0.1);
    EXPECT_FALSE(cow_move->TEST);
    const Vec3 calm_at = cow->position();
    run(*eng, 4.0);
    EXPECT_GT(cow_move->FootSpeed, 0.0f);
    EXPECT_LT(cow_move->FootSpeed, 0.0007f + 0.0005f) << "climbs back to just above 0";
    EXPECT_LT(glm::length(cow->position() - calm_at), 1e-4f) << "a calming cow stands";
    run(*eng, 5.8);
    EXPECT_TRUE(cow_move->COW);
    run(*eng, 0.3);
    EXPECT_FALSE(cow_move->COW) << "10 s after the calming";
    cover_cow();
    run(*eng, 3.0);
    EXPECT_FALSE(cow_move->TEST) << "an inert cow ignores the tornado";
    EXPECT_LT(glm::length(cow->position() - calm_at), 1e-4f);
}

// Debris flying through the cow, or the tornado's small volume moving off it
// while the big one still covers it, do not calm it.
TEST_F(AnimalsScene, OnlyTheTornadosVolumeLeavingCalmsTheCow) {
    eng->frame();
    tornado->set_position(cow->position() + Vec3(0, 0, -2));  // both volumes on the cow
    run(*eng, 2.0);
    ASSERT_TRUE(cow_move->TEST);
    cover_cow();  // the small one moves off
    run(*eng, 0.5);
    strike(*eng, first_named(*eng, "Debris")->handle());
    run(*eng, 0.5);
    EXPECT_TRUE(cow_move->TEST) << "calmed by something other than the tornado leaving";
    leave_cow();
    run(*eng, 0.1);
    EXPECT_FALSE(cow_move->TEST);
}

// Touched again before its calming has run out, the cow flees again; when the
// calming ends it stops for good instead of backing away for ever.
TEST_F(AnimalsScene, ACowTouchedAgainWithin10sStopsWhenItsCalmingEnds) {
    eng->frame();
    cover_cow();
    run(*eng, 5.0);
    leave_cow();
    run(*eng, 5.0);
    cover_cow();
    run(*eng, 4.0);
    ASSERT_TRUE(cow_move->TEST) << "flees again";
    run(*eng, 1.5);  // the calming's 10 s are over
    EXPECT_FALSE(cow_move->COW);
    EXPECT_FALSE(cow_move->TEST);
    const Vec3 stopped = cow->position();
    run(*eng, 20.0, [&] { cover_cow(); });
    EXPECT_LT(glm::length(cow->position() - stopped), 1e-4f) << "still backing away";
}

TEST_F(AnimalsScene, ACowIgnoresTheTornadoUnlessFarmLANDIsTaggedGround) {
    first_named(*eng, "FarmLAND")->set_tag("Untagged");
    eng->frame();
    const Vec3 at = cow->position();
    cover_cow();
    run(*eng, 5.0);
    EXPECT_FALSE(cow_move->TEST);
    EXPECT_EQ(cow->position(), at);
}

TEST_F(AnimalsScene, AnimalsFaceTheTornadoWalkingTowardsOrBackingAway) {
    ObjectHandle toward = first_named(*eng, "SheepToward")->handle();
    ObjectHandle away = first_named(*eng, "SheepAway")->handle();
    // It steps along its old heading before the first turn.
    const Vec3 start = toward->position(), heading = toward->forward();
    eng->frame();
    const Vec3 first = toward->position() - start;
    EXPECT_NEAR(glm::length(first - heading * (2.0f / 60)), 0.0f, 1e-5f);
    auto distance = [&](const ObjectHandle& o) {
        return glm::length(tornado->position() - o->position());
    };
    const float toward0 = distance(toward), away0 = distance(away);
    run(*eng, 15.0);
    EXPECT_LT(distance(toward), toward0 - 15.0f);
    EXPECT_GT(distance(away), away0 + 15.0f);
    for (const ObjectHandle* o : {&toward, &away})
        EXPECT_GT(glm::dot((*o)->forward(), glm::normalize(tornado->position() - (*o)->position())),
                  0.95f);
}

// With waitspeed 0.5 a foot moves for 0.5 s and rests for 1 s, over and over.
TEST_F(AnimalsScene, AWalkersFootMovesOnePhaseAndRestsTwo) {
    ObjectHandle foot = first_named(*eng, "Foot")->handle();
    std::vector<std::pair<double, bool>> phases;  // when the foot started or stopped moving
    Vec3 last = foot->position();
    std::uint64_t steps = eng->clock().steps;
    run(*eng, 6.2, [&] {
        if (eng->clock().steps == steps) return;  // a frame without a physics step
        steps = eng->clock().steps;
        const bool moving = glm::length(foot->position() - last) > 1e-6f;
        last = foot->position();
        if (phases.empty() || phases.back().second != moving) phases.push_back({now(*eng), moving});
    });
    if (!phases.empty() && !phases[0].second)
        phases.erase(phases.begin());  // the frame before the first step
    ASSERT_GE(phases.size(), 7u);
    ASSERT_TRUE(phases[0].second);
    for (std::size_t i = 0; i + 1 < phases.size(); ++i) {
        const double length = phases[i + 1].first - phases[i].first;
        EXPECT_NEAR(length, phases[i].second ? 0.5 : 1.0, 0.05) << "phase " << i;
    }
    EXPECT_GT(facing_marks(*foot), 0.99f) << "it steps towards the ground marks";
}

TEST(AnimalsAlone, WithoutTheTornadoAnimalsWalkStraightAndFeetAndCowsStand) {
    auto eng = testing_support::make_engine();
    ASSERT_TRUE(testing_support::load_inline_scene(*eng, "alone", R"({"objects": [
        {"name": "FarmLAND", "tag": "Ground"},
        {"name": "Sheep", "rotation": [0, 30, 0], "components": [{"type": "ANIMALmove", "MoveAnimal": 1}]},
        {"name": "Foot", "position": [5, 0, 0], "components": [{"type": "Footmove", "Robot": true,
            "waitspeed": 0.5, "FootSpeed": 2, "wigglerate": 1, "wiggleMagnitude": 1}]},
        {"name": "Cow", "position": [-5, 0, 0], "components": [{"type": "Footmove", "COW": true}]}]})"));
    SceneObject* sheep = eng->scene()->find("Sheep");
    const Vec3 heading = sheep->forward();
    const Vec3 foot = eng->scene()->find("Foot")->position();
    const Vec3 cow = eng->scene()->find("Cow")->position();
    eng->run_for(3.0);
    EXPECT_NEAR(glm::length(sheep->position() - heading * 3.0f), 0.0f, 0.05f);
    EXPECT_EQ(eng->scene()->find("Foot")->position(), foot);
    EXPECT_EQ(eng->scene()->find("Cow")->position(), cow);
}

}  // namespace
