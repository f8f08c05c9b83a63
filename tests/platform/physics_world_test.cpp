// The scene's physics on Bullet: contact events step by step, filters,
// queries, forces and run-time body changes.
#include "platform/physics/physics_world.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <vector>

namespace engine {
namespace {

using Kind = ContactEvent::Kind;

// Fifty steps a second; the step numbers expected in the tests below are worked out from this
// length.
constexpr float kDt = 0.02f;
constexpr Vec3 kGravity{0, -9.81f, 0};
// Both ways of finding trigger overlaps must give the same, exact steps.
constexpr TriggerTest kMethods[] = {TriggerTest::PairDispatch, TriggerTest::ContactTest};

// Sizes are half extents, so {0.5, 0.5, 0.5} is a unit cube. With a body, position is relative to
// it; without one the collider is static and position is in the world.
ColliderDesc box(std::uint64_t user_id, Vec3 half, Vec3 position = Vec3(0), BodyId body = {}) {
    ColliderDesc d;
    d.kind = ColliderDesc::Kind::Box;
    d.box.half_extents = half;
    d.user_id = user_id;
    d.position = position;
    d.body = body;
    return d;
}

ColliderDesc sphere(std::uint64_t user_id, float radius, BodyId body) {
    ColliderDesc d;
    d.kind = ColliderDesc::Kind::Sphere;
    d.sphere.radius = radius;
    d.user_id = user_id;
    d.body = body;
    return d;
}

ColliderDesc trigger(ColliderDesc d) {
    d.is_trigger = true;
    return d;
}

// Static ground whose top face is y = 0.
constexpr std::uint64_t kGround = 1;
void add_ground(PhysicsWorld& world, int layer = 0) {
    ColliderDesc d = box(kGround, {20, 0.5f, 20}, {0, -0.5f, 0});
    d.layer = layer;
    world.create_collider(d);
}

// The body has no shape until the caller adds a collider to it. Angular drag is zeroed, but linear
// drag keeps its default, so a test that needs an exact speed has to call set_drag as well.
BodyId add_body(PhysicsWorld& world, Vec3 position, bool gravity = true, bool kinematic = false) {
    BodyDesc d;
    d.position = position;
    d.use_gravity = gravity;
    d.kinematic = kinematic;
    d.angular_drag = 0;
    return world.create_body(d);
}

// Compares the kind and both ids in order, so the pair has to be given as the world reports it. In
// these tests the smaller user id comes first whichever side is the trigger: trigger 50 around box
// 9 and trigger 9 over box 50 both read {9, 50}.
int count(const std::vector<ContactEvent>& events, ContactEvent e) {
    int n = 0;
    for (const ContactEvent& x : events) n += x == e;
    return n;
}

// Static ground of each kind, its top at y = 1 under the box.
ColliderDesc ground_of_kind(ColliderDesc::Kind kind) {
    ColliderDesc d = box(kGround, {20, 0.5f, 20}, {0, 0.5f, 0});
    d.kind = kind;
    if (kind == ColliderDesc::Kind::Mesh) {
        d.position = {0, 1, 0};
        d.mesh.vertices = {{-20, 0, -20}, {20, 0, -20}, {20, 0, 20}, {-20, 0, 20}};
        // The two triangles share the diagonal from corner 0 to corner 2, which runs under the
        // origin, so a box landing there touches both and must still report one collision.
        d.mesh.indices = {0, 1, 2, 0, 2, 3};
    }
    if (kind == ColliderDesc::Kind::HeightField) {
        // Sample (0, 0) sits at the collider's position; a flat field of height 1.
        d.position = {-10, 0, -10};
        d.height_field = {3, 3, {10, 10}, std::vector<float>(9, 1.0f)};
    }
    return d;
}

TEST(PhysicsWorld, BoxFallingOnGroundBeginsOneCollision) {
    using K = ColliderDesc::Kind;
    for (K kind : {K::Box, K::Mesh, K::HeightField}) {
        SCOPED_TRACE(int(kind));
        PhysicsWorld world;
        world.create_collider(ground_of_kind(kind));
        BodyId b = add_body(world, {0, 3, 0});
        world.create_collider(box(7, {0.5f, 0.5f, 0.5f}, {}, b));
        int begins = 0;
        for (int i = 0; i < 200; ++i) {
            world.step(kDt);
            for (const ContactEvent& e : world.events()) {
                // Every event of all 200 steps has to equal this one, so an end or a contact with
                // other ids fails as well as a second begin.
                EXPECT_EQ(e, (ContactEvent{Kind::CollisionBegin, kGround, 7}));
                ++begins;
            }
        }
        EXPECT_EQ(begins, 1);
        EXPECT_NEAR(world.position(b).y, 1.5f, 0.02f);
        EXPECT_TRUE(world.is_sleeping(b));
    }
}

// A body of several colliders: contacts, rays and triggers name the collider
// that was touched, not just the body.
TEST(PhysicsWorld, BodyWithSeveralCollidersReportsEachCollider) {
    PhysicsWorld world;
    add_ground(world);
    world.create_collider(trigger(box(50, {1.2f, 3, 3}, {3, 1, 0})));  // x from 1.8 to 4.2
    BodyId b = add_body(world, {0, 2, 0});
    // Box 7 spans x from -2 to -1 and box 8 from 1 to 2, so of these two just box 8 reaches the
    // static trigger, which starts at 1.8. Trigger 9 lies wholly inside it along x, from 2.75 to
    // 3.25.
    world.create_collider(box(7, {0.5f, 0.5f, 0.5f}, {-1.5f, 0, 0}, b));
    world.create_collider(box(8, {0.5f, 0.5f, 0.5f}, {1.5f, 0, 0}, b));
    world.create_collider(trigger(box(9, {0.25f, 0.25f, 0.25f}, {3, 0, 0}, b)));
    std::vector<ContactEvent> seen;
    for (int i = 0; i < 100; ++i) {
        world.step(kDt);
        // events() holds the events of the latest step, so they have to be collected after each
        // one.
        seen.insert(seen.end(), world.events().begin(), world.events().end());
    }
    EXPECT_EQ(count(seen, {Kind::CollisionBegin, kGround, 7}), 1);
    EXPECT_EQ(count(seen, {Kind::CollisionBegin, kGround, 8}), 1);
    // The static trigger holds the body's own trigger and its right box, not the left one.
    EXPECT_EQ(count(seen, {Kind::TriggerBegin, 9, 50}), 1);
    EXPECT_EQ(count(seen, {Kind::TriggerBegin, 8, 50}), 1);
    EXPECT_EQ(count(seen, {Kind::TriggerBegin, 7, 50}), 0);
    // At rest, the last step gives one stay for each pair, ordered by id. Trigger 9 hangs 0.25 m
    // above the ground and so adds no pair with it.
    EXPECT_EQ(world.events(),
              (std::vector<ContactEvent>{{Kind::TriggerStay, 8, 50}, {Kind::TriggerStay, 9, 50}}));
    EXPECT_NEAR(world.position(b).y, 0.5f, 0.02f);
    auto hit = world.ray_cast({1.5f, 5, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->user_id, 8u);
    EXPECT_EQ(world.overlap_sphere({-1.5f, 0.5f, 0}, 0.1f), (std::vector<std::uint64_t>{7}));
}

TEST(PhysicsWorld, TriggerBeginStayEndAreStepExact) {
    // A sphere of radius 0.5 at 5 m/s along x through a static trigger box of
    // half size 1: after step n it is at x = -3.05 + 0.1 n, overlapping for
    // |x| <= 1.5, i.e. steps 16..45.
    for (TriggerTest method : kMethods) {
        SCOPED_TRACE(int(method));
        PhysicsWorld world({}, kGravity, method);
        world.create_collider(trigger(box(50, {1, 1, 1})));
        world.create_collider(
            box(51, {0.2f, 0.2f, 0.2f}, {0, 0.7f, 0.7f}));  // static, inside: never reported
        // Starting at -3.05 puts the limit of 1.5 midway between two steps: x is -1.55 after step
        // 15 and -1.45 after step 16, then 1.45 after step 45 and 1.55 after step 46. Small
        // rounding errors therefore cannot shift an event to another step.
        BodyId b = add_body(world, {-3.05f, 0, 0}, false);
        world.set_drag(b, 0, 0);
        world.create_collider(sphere(9, 0.5f, b));
        world.set_velocity(b, {5, 0, 0});
        for (int n = 1; n <= 60; ++n) {
            world.step(kDt);
            std::vector<ContactEvent> expected;
            if (n == 16) expected = {{Kind::TriggerBegin, 9, 50}};
            if (n > 16 && n <= 45) expected = {{Kind::TriggerStay, 9, 50}};
            if (n == 46) expected = {{Kind::TriggerEnd, 9, 50}};
            ASSERT_EQ(world.events(), expected) << "step " << n << " x " << world.position(b).x;
        }
    }
}

TEST(PhysicsWorld, RestingBoxInsideTriggerKeepsStaying) {
    for (TriggerTest method : kMethods) {
        SCOPED_TRACE(int(method));
        PhysicsWorld world({}, kGravity, method);
        add_ground(world);
        world.create_collider(trigger(box(50, {2, 2, 2}, {0, 1, 0})));
        BodyId b = add_body(world, {0, 0.55f, 0});
        world.create_collider(box(7, {0.5f, 0.5f, 0.5f}, {}, b));
        world.step(kDt);
        ASSERT_EQ(count(world.events(), {Kind::TriggerBegin, 7, 50}), 1);
        // Eight seconds cover the box settling, falling asleep and sleeping, and each step must
        // give exactly one stay. The events are counted, not compared as a list, because contact
        // with the ground adds its own.
        for (int i = 0; i < 400; ++i) {
            world.step(kDt);
            ASSERT_EQ(count(world.events(), {Kind::TriggerStay, 7, 50}), 1) << "step " << i;
        }
        EXPECT_TRUE(world.is_sleeping(b));
    }
}

// Once the box sleeps in the static trigger, their pair keeps what it found
// without running its contact algorithm again; woken, the box is tested
// again, and teleported out it leaves on the exact step.
TEST(PhysicsWorld, PairOfSleepingBodyAndStaticTriggerIsKeptNotRetested) {
    PhysicsWorld world({}, kGravity);
    add_ground(world);
    world.create_collider(trigger(box(50, {2, 2, 2}, {0, 1, 0})));
    BodyId b = add_body(world, {0, 0.55f, 0});
    world.create_collider(box(7, {0.5f, 0.5f, 0.5f}, {}, b));
    int steps = 0;
    while (!world.is_sleeping(b) && steps < 1000) {
        world.step(kDt);
        ++steps;
    }
    ASSERT_TRUE(world.is_sleeping(b));
    // A copy, not a reference, since the world goes on counting.
    const PhysicsWorld::Counts before = world.counts();
    for (int i = 0; i < 100; ++i) {
        world.step(kDt);
        ASSERT_EQ(world.events(), (std::vector<ContactEvent>{{Kind::TriggerStay, 7, 50}}))
            << "step " << i;
    }
    // The scene has one trigger pair to follow, so 100 steps with the body asleep add 100 to the
    // kept count and none to the tested count.
    EXPECT_EQ(world.counts().trigger_pairs_tested, before.trigger_pairs_tested);
    EXPECT_EQ(world.counts().trigger_pairs_kept, before.trigger_pairs_kept + 100);

    // Woken, it is tested again, and still inside.
    world.wake_up(b);
    world.step(kDt);
    EXPECT_EQ(count(world.events(), {Kind::TriggerStay, 7, 50}), 1);
    EXPECT_GT(world.counts().trigger_pairs_tested, before.trigger_pairs_tested);
    // Teleported out of the trigger: the pair ends on the next step.
    world.set_pose(b, {10, 0.5f, 0}, identity_rotation());
    world.step(kDt);
    EXPECT_EQ(count(world.events(), {Kind::TriggerEnd, 7, 50}), 1);
}

// A kinematic body sliding along x at 12.5 m/s with a unit box: a solid one
// into a static trigger, or a trigger one over a static solid box. The boxes
// overlap from x = -1 on, which the body passes at step 17.
TEST(PhysicsWorld, KinematicBodiesAndTriggersSeeEachOther) {
    for (TriggerTest method : kMethods) {
        for (bool trigger_on_body : {false, true}) {
            SCOPED_TRACE(trigger_on_body ? "trigger on kinematic body" : "static trigger");
            SCOPED_TRACE(int(method));
            // By default Bullet makes no pairs between static and kinematic objects, so these
            // overlaps are easily lost when the filters change.
            PhysicsWorld world({}, kGravity, method);
            ColliderDesc fixed = box(50, {0.5f, 0.5f, 0.5f});
            // Exactly one of the two is a trigger in each round, and the expected events are the
            // same both ways.
            fixed.is_trigger = !trigger_on_body;
            world.create_collider(fixed);
            BodyId b = add_body(world, {-5.1f, 0, 0}, true, true);
            ColliderDesc moving = box(9, {0.5f, 0.5f, 0.5f}, {}, b);
            moving.is_trigger = trigger_on_body;
            world.create_collider(moving);
            for (int n = 1; n <= 20; ++n) {
                // The target is set before each step and reached by the end of it: 0.25 m a step
                // gives x = -1.1 after step 16, still 0.1 short of touching, then -0.85 after step
                // 17 and -0.1 after step 20.
                world.set_kinematic_target(b, {-5.1f + 0.25f * float(n), 0, 0},
                                           identity_rotation());
                world.step(kDt);
                std::vector<ContactEvent> expected;
                if (n == 17) expected = {{Kind::TriggerBegin, 9, 50}};
                if (n > 17) expected = {{Kind::TriggerStay, 9, 50}};
                ASSERT_EQ(world.events(), expected) << "step " << n;
            }
            EXPECT_NEAR(world.position(b).x, -0.1f, 1e-4f);
        }
    }
}

TEST(PhysicsWorld, SwitchingColliderOffOrRemovingItEndsTriggerPairs) {
    enum class How { Disable, DestroyCollider, DestroyBody };
    for (How how : {How::Disable, How::DestroyCollider, How::DestroyBody}) {
        SCOPED_TRACE(int(how));
        PhysicsWorld world;
        world.create_collider(trigger(box(50, {2, 2, 2})));
        BodyId b = add_body(world, {0, 0, 0}, false);
        ColliderId c = world.create_collider(box(7, {0.5f, 0.5f, 0.5f}, {}, b));
        world.step(kDt);
        world.step(kDt);
        ASSERT_EQ(world.events(), (std::vector<ContactEvent>{{Kind::TriggerStay, 7, 50}}));
        if (how == How::Disable) world.set_enabled(c, false);
        if (how == How::DestroyCollider) world.destroy_collider(c);
        if (how == How::DestroyBody) world.destroy_body(b);
        world.step(kDt);
        // The end still names user id 7 although the collider or its whole body may be destroyed
        // by now, so the world must hold on to a pair's ids until its end is reported.
        EXPECT_EQ(world.events(), (std::vector<ContactEvent>{{Kind::TriggerEnd, 7, 50}}));
        world.step(kDt);
        EXPECT_TRUE(world.events().empty());
        // Switching off is the one change of the three that can be undone; the pair then starts
        // anew with begin.
        if (how == How::Disable) {
            world.set_enabled(c, true);
            world.step(kDt);
            EXPECT_EQ(world.events(), (std::vector<ContactEvent>{{Kind::TriggerBegin, 7, 50}}));
        }
    }
}

TEST(PhysicsWorld, GroundTurnedTriggerLetsTheBoxFallThrough) {
    PhysicsWorld world;
    ColliderId ground = world.create_collider(box(kGround, {20, 0.5f, 20}, {0, -0.5f, 0}));
    BodyId b = add_body(world, {0, 0.5f, 0});
    world.create_collider(box(7, {0.5f, 0.5f, 0.5f}, {}, b));
    for (int i = 0; i < 200; ++i) world.step(kDt);
    ASSERT_TRUE(world.is_sleeping(b));
    world.set_trigger(ground, true);  // wakes what rests on it
    std::vector<ContactEvent> seen;
    for (int i = 0; i < 60; ++i) {
        world.step(kDt);
        seen.insert(seen.end(), world.events().begin(), world.events().end());
    }
    // The box was already touching the ground, so the change shows first as a trigger begin, and
    // the solid contact must not come back.
    EXPECT_EQ(seen.front(), (ContactEvent{Kind::TriggerBegin, kGround, 7}));
    EXPECT_EQ(count(seen, {Kind::TriggerEnd, kGround, 7}), 1);
    EXPECT_EQ(count(seen, {Kind::CollisionBegin, kGround, 7}), 0);
    // Sixty steps are 1.2 s, enough to fall about 7 m without drag, so the box is well below the
    // ground, whose underside is at y = -1.
    EXPECT_LT(world.position(b).y, -2.0f);
}

TEST(PhysicsWorld, LayerMatrixBlocksPairs) {
    LayerMatrix layers;
    layers.set(1, 2, false);
    PhysicsWorld world(layers);
    add_ground(world, 1);
    ColliderDesc t = trigger(box(50, {1, 1, 1}, {0, 3, 0}));
    t.layer = 1;
    world.create_collider(t);
    BodyId b = add_body(world, {0, 5, 0});
    ColliderDesc d = box(7, {0.5f, 0.5f, 0.5f}, {}, b);
    d.layer = 2;
    world.create_collider(d);
    for (int i = 0; i < 100; ++i) {
        world.step(kDt);
        // The box passes through the trigger, which spans y from 2 to 4, and then the ground, and
        // neither may report it.
        ASSERT_TRUE(world.events().empty()) << "step " << i;
    }
    EXPECT_LT(world.position(b).y, -1.0f);  // fell through the ground
}

TEST(PhysicsWorld, RayCastAndOverlapFilterByMaskAndTriggers) {
    PhysicsWorld world;
    auto add = [&](std::uint64_t id, float z, int layer, bool is_trigger) {
        ColliderDesc d = box(id, {0.5f, 0.5f, 0.5f}, {0, 0, z});
        d.layer = layer;
        d.is_trigger = is_trigger;
        return world.create_collider(d);
    };
    ColliderId first = add(3, 5, 3, false);
    add(4, 10, 4, true);
    add(5, 15, 5, false);
    const std::uint32_t no3 = kAllLayers & ~(1u << 3);
    struct Case {
        std::uint32_t mask;
        bool triggers;
        float max_distance;
        std::uint64_t hit;  // 0: none
        float distance;
    } cases[] = {
        {kAllLayers, true, kInfinity, 3, 4.5f}, {no3, true, kInfinity, 4, 9.5f},
        {no3, false, kInfinity, 5, 14.5f},      {1u << 6, true, kInfinity, 0, 0},
        {kAllLayers, true, 4.0f, 0, 0},
    };
    for (const Case& c : cases) {
        // The direction is not of unit length, yet distances are in metres: the first box, centred
        // at 5, is hit at 4.5 and not at 2.25, and a limit of 4 stops short of it.
        auto hit = world.ray_cast({0, 0, 0}, {0, 0, 2}, c.max_distance, c.mask, c.triggers);
        ASSERT_EQ(hit.has_value(), c.hit != 0) << c.hit;
        if (!hit) continue;
        EXPECT_EQ(hit->user_id, c.hit);
        EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit->point.z, c.distance, 1e-3f);
        EXPECT_NEAR(hit->normal.z, -1.0f, 1e-4f);
    }
    // The sphere reaches z from 4.8 to 15.2, and the outer boxes have their facing sides at 5.5
    // and 14.5, 4.5 m from its centre. With radius 4 it meets only box 4, a trigger, so leaving
    // triggers out gives nothing.
    EXPECT_EQ(world.overlap_sphere({0, 0, 10}, 5.2f), (std::vector<std::uint64_t>{3, 4, 5}));
    EXPECT_EQ(world.overlap_sphere({0, 0, 10}, 5.2f, no3, false), (std::vector<std::uint64_t>{5}));
    EXPECT_TRUE(world.overlap_sphere({0, 0, 10}, 4.0f, kAllLayers, false).empty());
    // Moved to another layer at run time, and switched off.
    world.set_layer(first, 6);
    // No step is run in between, so changes of layer and of the enabled state must show in queries
    // at once.
    auto hit = world.ray_cast({0, 0, 0}, {0, 0, 1}, kInfinity, 1u << 6);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->user_id, 3u);
    world.set_enabled(first, false);
    EXPECT_FALSE(world.ray_cast({0, 0, 0}, {0, 0, 1}, kInfinity, 1u << 6));
}

TEST(PhysicsWorld, ExplosionPushesFromRaisedCentreWithFalloff) {
    PhysicsWorld world;
    struct Case {
        Vec3 position;
        float radius;
        Vec3 expected;  // velocity change for strength 10 at the origin, u = -1
    } cases[] = {
        // Closest point (2.5, 0, 0): d = 2.5, 10 * (1 - 0.25) along (2.5, 0, 0) - (0, 1, 0).
        {{3, 0, 0}, 10, 7.5f * glm::normalize(Vec3(2.5f, -1, 0))},
        // Closest point (0, 0, -7.5): d = 7.5, strength 2.5.
        {{0, 0, -8}, 10, 2.5f * glm::normalize(Vec3(0, -1, -7.5f))},
        {{12, 0, 0}, 10, Vec3(0)},                                    // out of reach
        {{12, 0, 0}, 0, 10.0f * glm::normalize(Vec3(11.5f, -1, 0))},  // radius 0: full
    };
    for (const Case& c : cases) {
        BodyId b = add_body(world, c.position, false);
        // VelocityChange ignores mass, so a mass of 4 must leave the expected values as they are.
        world.set_mass(b, 4);
        world.create_collider(box(7, {0.5f, 0.5f, 0.5f}, {}, b));
        // The falloff uses the distance from the origin to the box's closest point, but the
        // direction is taken from a centre shifted by -u, here up to y = 1, so the boxes are
        // pushed down as well as away. With radius 0 there is no falloff and no limit of reach.
        world.add_explosion_force(b, 10, {0, 0, 0}, c.radius, -1, ForceMode::VelocityChange);
        Vec3 v = world.velocity(b);
        EXPECT_NEAR(v.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(v.y, c.expected.y, 1e-4f);
        EXPECT_NEAR(v.z, c.expected.z, 1e-4f);
        world.destroy_body(b);
    }
}

TEST(PhysicsWorld, FrozenAxesStayPut) {
    PhysicsWorld world({}, {0, 0, 0});
    BodyId b = add_body(world, {0, 0, 0});
    world.create_collider(box(7, {0.5f, 0.5f, 0.5f}, {}, b));
    world.set_freeze(b, {true, false, false}, {true, true, true});
    // Off-centre push: would move along all axes and spin.
    world.add_force_at_position(b, {1, 1, 1}, {0.5f, 0.5f, 0}, ForceMode::Impulse);
    for (int i = 0; i < 10; ++i) world.step(kDt);
    // Compared exactly: a frozen axis may not drift by even a rounding error.
    EXPECT_EQ(world.position(b).x, 0.0f);
    EXPECT_GT(world.position(b).y, 0.1f);
    EXPECT_GT(world.position(b).z, 0.1f);
    EXPECT_EQ(world.angular_velocity(b), Vec3(0));
    // Released at run time: the next push moves x and spins it.
    world.set_freeze(b, {}, {});
    world.add_force_at_position(b, {1, 1, 1}, {0.5f, 0.5f, 0}, ForceMode::Impulse);
    world.step(kDt);
    EXPECT_GT(world.position(b).x, 0.0f);
    EXPECT_GT(glm::length(world.angular_velocity(b)), 0.1f);
}

TEST(PhysicsWorld, KinematicDynamicSwitchKeepsContactsWorking) {
    PhysicsWorld world;
    add_ground(world);
    world.create_collider(trigger(box(50, {1, 1, 1}, {0, 4, 0})));
    BodyId b = add_body(world, {0, 1, 0});
    world.create_collider(box(7, {0.5f, 0.5f, 0.5f}, {}, b));
    std::vector<ContactEvent> seen;
    auto run = [&](int steps) {
        seen.clear();
        for (int i = 0; i < steps; ++i) {
            world.step(kDt);
            seen.insert(seen.end(), world.events().begin(), world.events().end());
        }
    };
    run(100);
    EXPECT_EQ(count(seen, {Kind::CollisionBegin, kGround, 7}), 1);

    world.set_kinematic(b, true);
    ASSERT_TRUE(world.is_kinematic(b));
    seen.clear();
    for (int n = 1; n <= 35; ++n) {  // lift it into the trigger; gravity no longer pulls
        world.set_kinematic_target(b, {0, 0.5f + 0.1f * float(n), 0}, identity_rotation());
        world.step(kDt);
        seen.insert(seen.end(), world.events().begin(), world.events().end());
    }
    // No new target is set, so the body must stay at y = 4, where the last one put it, while its
    // stays go on.
    run(50);
    EXPECT_NEAR(world.position(b).y, 4.0f, 1e-4f);
    EXPECT_EQ(count(seen, {Kind::TriggerStay, 7, 50}), 50);

    world.set_kinematic(b, false);
    run(150);
    EXPECT_EQ(count(seen, {Kind::TriggerEnd, 7, 50}), 1);
    // A second begin for the same pair: lifting the box must have ended its first contact with the
    // ground, or this landing would go unreported.
    EXPECT_EQ(count(seen, {Kind::CollisionBegin, kGround, 7}), 1);
    EXPECT_NEAR(world.position(b).y, 0.5f, 0.02f);
}

// A kinematic body's velocity is what Bullet reads off its moves; let go, it
// starts at rest instead of flying on at that speed.
TEST(PhysicsWorld, KinematicBodyLetGoStartsAtRest) {
    PhysicsWorld world;
    BodyId b = add_body(world, {0, 5, 0}, /*gravity=*/false, /*kinematic=*/true);
    world.create_collider(box(7, {0.5f, 0.5f, 0.5f}, {}, b));
    for (int n = 1; n <= 20; ++n) {
        // Moves of 0.12 m in 0.02 s make 6 m/s, and 20 of them end at x = 2.4.
        world.set_kinematic_target(b, {0.12f * float(n), 5, 0}, identity_rotation());
        world.step(kDt);
    }
    ASSERT_GT(world.velocity(b).x, 5.0f) << "Bullet derives the moves' speed";
    world.set_kinematic(b, false);
    EXPECT_EQ(world.velocity(b), Vec3(0));
    EXPECT_EQ(world.angular_velocity(b), Vec3(0));
    for (int i = 0; i < 10; ++i) world.step(kDt);
    // At 6 m/s the ten steps would have carried it 1.2 m further.
    EXPECT_NEAR(world.position(b).x, 2.4f, 1e-4f);
}

// A tumbling heap of 24 boxes has many contacts at once, so a solving order that varied from run
// to run would show in the result.
std::vector<float> run_pile() {
    PhysicsWorld world;
    add_ground(world);
    std::vector<BodyId> bodies;
    for (int i = 0; i < 24; ++i) {
        // For example, box 5 starts at (1.2, 4.5, 0.3). The sideways shifts make the boxes land on
        // each other off centre.
        BodyId b =
            add_body(world, {float(i % 3) * 0.6f, 1.0f + float(i) * 0.7f, float(i % 2) * 0.3f});
        world.set_pose(b, world.position(b), angle_axis(float(i) * 17.0f, {1, 1, 0}));
        world.create_collider(box(100 + std::uint64_t(i), {0.5f, 0.25f, 0.4f}, {}, b));
        bodies.push_back(b);
    }
    for (int i = 0; i < 250; ++i) world.step(kDt);
    std::vector<float> out;
    for (BodyId b : bodies) {
        Vec3 p = world.position(b);
        Quat q = world.rotation(b);
        out.insert(out.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
    }
    return out;
}

TEST(PhysicsWorld, SameInputsGiveIdenticalPoses) {
    std::vector<float> a = run_pile(), b = run_pile();
    ASSERT_EQ(a.size(), b.size());
    // Compares bits, not values within a tolerance: a difference in the last bit of one pose
    // fails.
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
}

TEST(PhysicsWorld, BadShapeIsRejectedWithItsId) {
    PhysicsWorld world;
    try {
        world.create_collider(sphere(42, -1.0f, {}));
        FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
        // The number in the message is the caller's user id, here 42, so the bad shape can be
        // found among many.
        EXPECT_NE(std::string(e.what()).find("collider 42"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace engine
