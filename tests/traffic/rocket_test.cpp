// SAM rockets and yaw trackers: the rocket's flight to its range, one
// explosion at most, 0.1 s of flight after it, the trail left to fade, the
// target looked up by name each frame, the stalled rocket that explodes where
// its speed runs out; and the tracker turning in yaw only while the tornado
// is near.
#include <cmath>

#include "defences/fanlookat.h"
#include "defences/sam_rocket.h"
#include "platform/render/render_components.h"
#include "traffic/traffic_support.h"

using namespace engine;
using traffic_test::json;

namespace {

class RocketTest : public traffic_test::Test {
  protected:
    void SetUp() override { load(traffic_test::fixture_scene("test_defences_rockets")); }
    json with_rocket(const json& fields) {
        json s = traffic_test::fixture_scene("test_defences_rockets");
        traffic_test::set_fields(s, "Rocket", "SAMrocket", fields);
        return s;
    }
    // Runs frames until the first blast or `limit` seconds; its time, or -1.
    double until_blast(double limit) {
        while (count_named("Blast") == 0 && now() < limit) frames(1);
        return count_named("Blast") ? now() : -1;
    }
};

// Speed 20 - t, distance 20t - t^2/2: 100 is reached at about 5.86 s.
TEST_F(RocketTest, ExplodesOnceInTheFirstFrameItHasFlownItsRange) {
    ObjectHandle rocket = handle("Rocket");
    const double at = until_blast(7.0);
    ASSERT_GT(at, 0) << "it never exploded";
    EXPECT_NEAR(at, 20 - std::sqrt(200.0), 1.0 / 60 + 1e-3);
    EXPECT_GE(comp<SAMrocket>("Rocket").distance_flown(), 100.0f);
    EXPECT_FALSE(comp<SAMrocket>("Rocket").armed());
    SceneObject* blast = all_named("Blast").at(0);
    EXPECT_LT(glm::length(blast->position() - rocket->position()), 0.5f);
    EXPECT_EQ(blast->rotation(), identity_rotation());
    // It flies on, unarmed, until it is removed 0.1 s later.
    const float z = rocket->position().z;
    frames(3);
    ASSERT_TRUE(rocket);
    EXPECT_GT(rocket->position().z, z);
    frames(4);
    EXPECT_FALSE(rocket);
    EXPECT_EQ(count_named("Blast"), 1u);
}

TEST_F(RocketTest, TheTrailIsLeftBehindWithItsEmissionCutAndGoesOnceItsSmokeHasDied) {
    frames(30);
    ObjectHandle trail = handle("Trail");
    auto* emitter = trail->get_component<ParticleEmitter>();
    ASSERT_GT(emitter->live_particles(), 0u);
    ASSERT_GT(until_blast(7.0), 0);
    EXPECT_EQ(trail->parent(), nullptr);
    EXPECT_EQ(emitter->max_particles, 0);
    EXPECT_TRUE(emitter->remove_when_finished);
    const Vec3 left = trail->position();
    const std::int64_t emitted = emitter->emitted();
    frames(30);
    ASSERT_TRUE(trail) << "its smoke is still alive";
    EXPECT_EQ(trail->position(), left);
    EXPECT_EQ(emitter->emitted(), emitted);
    frames(60);  // the last particles (1 s) have died
    EXPECT_FALSE(trail);
}

// A rocket whose speed runs out short of its range would stop, fly backwards
// and stay in the level until its target went; it explodes where it stalls.
TEST_F(RocketTest, ARocketWhoseSpeedRunsOutExplodesWhereItStalls) {
    load_with("test_defences_rockets", "Rocket", "SAMrocket", {{"mySpeed", 5}, {"myRange", 100}});
    ObjectHandle rocket = handle("Rocket");
    float furthest = 0;
    double at = -1;
    while (at < 0 && now() < 8.0) {
        frames(1);
        if (rocket) furthest = std::max(furthest, rocket->position().z);
        if (count_named("Blast")) at = now();
    }
    ASSERT_GT(at, 0) << "the stalled rocket stays in the level";
    EXPECT_NEAR(at, 5.0, 1.0 / 60 + 1e-3);
    EXPECT_NEAR(furthest, 12.5f, 0.1f);
    frames(8);
    EXPECT_FALSE(rocket);
    EXPECT_EQ(count_named("Blast"), 1u);
}

// Frame 2 holds the first physics step, where the "Scud" contact begins, and
// the frame call in which the range is reached.
TEST_F(RocketTest, AScudAndTheRangeInTheSameFrameMakeOneExplosion) {
    json s = with_rocket({{"myRange", 0.5}});
    traffic_test::object_in(s, "Scud")->at("position") = {0, 10, 0};
    load(s);
    frames(1);
    EXPECT_TRUE(comp<SAMrocket>("Rocket").armed());
    frames(1);
    EXPECT_FALSE(comp<SAMrocket>("Rocket").armed());
    frames(10);
    EXPECT_EQ(count_named("Blast"), 1u);
}

TEST_F(RocketTest, WithoutATargetItExplodesInItsFirstFrame) {
    json s = traffic_test::fixture_scene("test_defences_rockets");
    traffic_test::object_in(s, "FireWorktarget")->at("name") = "SomethingElse";
    load(s);
    frames(1);
    EXPECT_EQ(count_named("Blast"), 1u);
    EXPECT_FALSE(comp<SAMrocket>("Rocket").armed());
}

TEST_F(RocketTest, AnEmptyExplosionListStillDisarmsAndRemovesIt) {
    load_with("test_defences_rockets", "Rocket", "SAMrocket",
              {{"explosion", json::array()}, {"myRange", 1}});
    ObjectHandle rocket = handle("Rocket");
    frames(5);
    EXPECT_FALSE(comp<SAMrocket>("Rocket").armed());
    frames(10);
    EXPECT_FALSE(rocket);
    EXPECT_EQ(count_named("Blast"), 0u);
}

TEST_F(RocketTest, TheTargetIsLookedUpByNameEveryFrame) {
    frames(2);
    SceneObject& r = *obj("Rocket");
    obj("FireWorktarget")->set_position({1000, 10, r.position().z});
    frames(1);
    EXPECT_NEAR(r.forward().x, 1.0f, 1e-3f);
    // Replaced: the new object of that name is followed at once.
    eng->scene()->remove(*obj("FireWorktarget"));
    frames(1);
    SceneObject& fresh = eng->scene()->create_object("FireWorktarget");
    fresh.set_position(r.position() + Vec3(0, 500, 0));
    eng->scene()->bring_into_being(fresh);
    frames(1);
    EXPECT_NEAR(r.forward().y, 1.0f, 1e-3f);
}

class TrackerTest : public traffic_test::Test {
  protected:
    void SetUp() override { load(traffic_test::fixture_scene("test_defences_tracker")); }
};

// Yaw only, towards (100, 0): each step closes dt x 0.3 of the gap, about
// 26 percent a second.
TEST_F(TrackerTest, TurnsInYawOnlyWhileTheTornadoTouchesItAndKeepsItsRotationAfter) {
    SceneObject& dish = *obj("Dish");
    step(10);
    EXPECT_EQ(dish.rotation(), identity_rotation());
    obj("Tornado")->set_position({0, 0, 0});
    while (!comp<fanlookat>("Dish").turning()) step();
    const float h0 = traffic_test::heading_of(dish.forward());
    step(50);
    const float h1 = traffic_test::heading_of(dish.forward());
    EXPECT_NEAR((90 - h1) / (90 - h0), std::pow(1 - 0.02 * 0.3, 50), 0.02);
    EXPECT_NEAR(glm::dot(dish.up(), kUp), 1.0f, 1e-5f) << "it stays upright";
    obj("Tornado")->set_position({0, 0, 50});
    step(2);
    EXPECT_FALSE(comp<fanlookat>("Dish").turning());
    const Quat reached = dish.rotation();
    step(50);
    EXPECT_EQ(dish.rotation(), reached);
}

TEST_F(TrackerTest, WithoutItsTargetItNeverTurns) {
    json s = traffic_test::fixture_scene("test_defences_tracker");
    traffic_test::object_in(s, "Collider4(Far)")->at("name") = "Collider4";
    load(s);
    obj("Tornado")->set_position({0, 0, 0});
    step(50);
    EXPECT_TRUE(comp<fanlookat>("Dish").turning());
    EXPECT_EQ(obj("Dish")->rotation(), identity_rotation());
}

}  // namespace
