// Trigger overlaps of spheres, capsules, boxes and bodies made of several of
// them, found by the world's own exact tests (TriggerTest::PairDispatch),
// against Bullet's answers at the same poses: a table of shape pairs, each at
// many seeded placements.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/physics/physics_world.h"
#include "platform/random.h"

namespace engine {
namespace {

enum class Shape { Sphere, Capsule, Box, ThinBox, Compound };

const char* name_of(Shape s) {
    switch (s) {
        case Shape::Sphere:
            return "sphere";
        case Shape::Capsule:
            return "capsule";
        case Shape::Box:
            return "box";
        case Shape::ThinBox:
            return "thin box";
        case Shape::Compound:
            return "box and capsule";
    }
    return "?";
}

ColliderDesc shape_desc(Shape s, std::uint64_t user_id) {
    ColliderDesc d;
    d.user_id = user_id;
    switch (s) {
        case Shape::Sphere:
            d.kind = ColliderDesc::Kind::Sphere;
            d.sphere.radius = 0.7f;
            break;
        case Shape::Capsule:
        case Shape::Compound:
            d.kind = ColliderDesc::Kind::Capsule;
            d.capsule = {0.4f, 2.6f};
            break;
        case Shape::Box:
            d.kind = ColliderDesc::Kind::Box;
            d.box.half_extents = {0.9f, 0.5f, 0.3f};
            break;
        case Shape::ThinBox:
            d.kind = ColliderDesc::Kind::Box;
            d.box.half_extents = {1.2f, 0.02f, 0.8f};  // margin thinner than Bullet's default
            break;
    }
    return d;
}

Quat random_rotation(Random& r) {
    Quat q(r.range_float(-1, 1), r.range_float(-1, 1), r.range_float(-1, 1), r.range_float(-1, 1));
    return glm::length(q) > 0.1f ? glm::normalize(q) : identity_rotation();
}

struct Placement {
    Vec3 trigger_position, body_position;
    Quat trigger_rotation, body_rotation;
};

struct Case {
    Shape trigger, body;
    Placement at;
};

// A static trigger of shape `t` and a resting body of shape `b` placed as
// `p`, shifted by `shift`; user ids from `first`.
void add_case(PhysicsWorld& world, const Case& c, Vec3 shift, std::uint64_t first) {
    ColliderDesc trigger = shape_desc(c.trigger, first);
    trigger.is_trigger = true;
    trigger.position = c.at.trigger_position + shift;
    trigger.rotation = c.at.trigger_rotation;
    world.create_collider(trigger);
    BodyDesc bd;
    bd.position = c.at.body_position + shift;
    bd.rotation = c.at.body_rotation;
    bd.use_gravity = false;
    const BodyId body = world.create_body(bd);
    ColliderDesc part = shape_desc(c.body == Shape::Compound ? Shape::Box : c.body, first + 1);
    part.body = body;
    world.create_collider(part);
    if (c.body == Shape::Compound) {
        ColliderDesc second = shape_desc(Shape::Capsule, first + 2);
        second.body = body;
        second.position = {1.5f, 0.3f, 0};
        second.rotation = angle_axis(90, {0, 0, 1});
        world.create_collider(second);
    }
}

// The trigger begins of one step with every case in one world, 20 m apart.
std::vector<ContactEvent> events_of(TriggerTest method, const std::vector<Case>& cases) {
    PhysicsWorld world({}, {0, 0, 0}, method);
    for (std::size_t i = 0; i < cases.size(); ++i)
        add_case(world, cases[i], {20.0f * float(i), 0, 0}, 10 * i + 1);
    world.step(0.02f);
    return world.events();
}

bool both_boxes(const Case& c) {
    auto boxy = [](Shape s) { return s == Shape::Box || s == Shape::ThinBox; };
    return boxy(c.trigger) && boxy(c.body);
}

// Which cases overlap, by the events of `method`.
std::vector<bool> overlaps(TriggerTest method, const std::vector<Case>& cases) {
    std::vector<bool> out(cases.size(), false);
    for (const ContactEvent& e : events_of(method, cases)) {
        EXPECT_EQ(e.kind, ContactEvent::Kind::TriggerBegin);
        out[std::size_t(e.a / 10)] = true;
    }
    return out;
}

TEST(TriggerOverlap, ExactTestsAgreeWithBulletsForEveryShapePair) {
    const Shape triggers[] = {Shape::Sphere, Shape::Capsule, Shape::Box, Shape::ThinBox};
    const Shape bodies[] = {Shape::Sphere, Shape::Capsule, Shape::Box, Shape::ThinBox,
                            Shape::Compound};
    constexpr int kPlacements = 60;
    Random random(27);
    std::vector<Case> cases;
    for (Shape t : triggers)
        for (Shape b : bodies)
            for (int i = 0; i < kPlacements; ++i) {
                Placement p;
                p.trigger_position = {random.range_float(-0.5f, 0.5f), 0, 0};
                p.body_position = {random.range_float(-2.5f, 2.5f), random.range_float(-2, 2),
                                   random.range_float(-1.5f, 1.5f)};
                p.trigger_rotation = random_rotation(random);
                p.body_rotation = random_rotation(random);
                cases.push_back({t, b, p});
            }
    // Our tests against Bullet's box-box test (sharp boxes) for two boxes,
    // and against its general GJK test wherever a sphere or a capsule takes
    // part (Bullet's contact algorithm for a sphere against a capsule misses
    // some of their overlaps).
    const std::vector<bool> exact = overlaps(TriggerTest::PairDispatch, cases);
    const std::vector<bool> algorithms = overlaps(TriggerTest::PairAlgorithms, cases);
    const std::vector<bool> gjk = overlaps(TriggerTest::ContactTest, cases);
    for (std::size_t i = 0; i < cases.size(); i += kPlacements) {
        int overlapping = 0;
        for (std::size_t k = i; k < i + kPlacements; ++k) {
            const Case& c = cases[k];
            SCOPED_TRACE(std::string(name_of(c.trigger)) + " trigger, " + name_of(c.body) +
                         " body, placement " + std::to_string(k - i));
            EXPECT_EQ(exact[k], both_boxes(c) ? algorithms[k] : gjk[k]);
            overlapping += exact[k];
        }
        // The placements reach both sides of touching.
        EXPECT_GT(overlapping, kPlacements / 10)
            << name_of(cases[i].trigger) << ", " << name_of(cases[i].body);
        EXPECT_LT(overlapping, kPlacements - kPlacements / 10);
    }
}

// Sphere queries go through the same tests: each finds the body parts that
// a sphere trigger of its size and place overlaps by Bullet's GJK test, and
// the ground's height field through Bullet's own test.
TEST(TriggerOverlap, SphereQueriesFindWhatASphereTriggerThereOverlaps) {
    const Shape bodies[] = {Shape::Sphere, Shape::Capsule, Shape::Box, Shape::ThinBox,
                            Shape::Compound};
    Random random(28);
    std::vector<Case> cases;
    for (Shape b : bodies)
        for (int i = 0; i < 40; ++i)
            cases.push_back({Shape::Sphere,
                             b,
                             {{random.range_float(-0.5f, 0.5f), 0, 0},
                              {random.range_float(-2.5f, 2.5f), random.range_float(-2, 2),
                               random.range_float(-1.5f, 1.5f)},
                              identity_rotation(),
                              random_rotation(random)}});
    const std::vector<bool> gjk = overlaps(TriggerTest::ContactTest, cases);
    PhysicsWorld world({}, {0, 0, 0});
    ColliderDesc ground;
    ground.kind = ColliderDesc::Kind::HeightField;
    ground.user_id = 9;
    // Flat at y = -0.6: every query sphere (radius 0.7 at y = 0) dips into it.
    ground.position = {-10, -0.6f, -10};
    ground.height_field = {3, 3, {2500, 10}, std::vector<float>(9, 0.0f)};
    world.create_collider(ground);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        Case c = cases[i];
        c.trigger = Shape::Box;  // out of the way of the query: it hits no triggers
        add_case(world, c, {20.0f * float(i), 0, 0}, 10 * i + 1);
    }
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Vec3 centre = cases[i].at.trigger_position + Vec3(20.0f * float(i), 0, 0);
        std::vector<std::uint64_t> found = world.overlap_sphere(centre, 0.7f, kAllLayers, false);
        const auto at = std::find(found.begin(), found.end(), std::uint64_t(9));
        const bool ground_met = at != found.end();
        if (ground_met) found.erase(at);
        EXPECT_TRUE(ground_met) << "case " << i;
        EXPECT_EQ(!found.empty(), bool(gjk[i])) << "case " << i;
        for (std::uint64_t id : found) EXPECT_EQ(id / 10, i) << "case " << i;
    }
}

// A box's corner against a sphere is rounded by the box's collision margin,
// as Bullet sees it (0.04 m, so the rounded corner lies 0.029 m inside the
// sharp one along the diagonal): a sphere reaching 0.015 m past the sharp
// corner does not touch, one reaching 0.05 m past it does.
TEST(TriggerOverlap, BoxCornerAgainstSphereAsBulletRoundsIt) {
    const Vec3 corner = Vec3{0.9f, 0.5f, 0.3f};
    const Vec3 out = glm::normalize(Vec3{1, 1, 1});
    const float gaps[] = {0.02f, -0.015f, -0.05f};
    std::vector<Case> cases;
    for (float gap : gaps)
        cases.push_back(
            {Shape::Box,
             Shape::Sphere,
             {Vec3(0), corner + out * (0.7f + gap), identity_rotation(), identity_rotation()}});
    const std::vector<bool> exact = overlaps(TriggerTest::PairDispatch, cases);
    EXPECT_EQ(exact, overlaps(TriggerTest::ContactTest, cases));
    EXPECT_EQ(exact, (std::vector<bool>{false, false, true}));
}

}  // namespace
}  // namespace engine
