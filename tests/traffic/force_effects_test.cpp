// Force and mass effects: the upward kick that acts only above a power of 8,
// with its asymmetric sideways recovery; the repeating blast on every body
// whose own object carries its collider, its own included; the mass gained
// per 0.5 s of destruction-volume contact, per contact, and given back on
// leaving the restore volume; and Nullparent's release after 3 s.
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "effects/addforce_update.h"
#include "effects/forcecolin.h"
#include "effects/get_heavy.h"
#include "platform/physics/physics_components.h"
#include "traffic/traffic_support.h"

using namespace engine;
using traffic_test::json;

namespace {

constexpr float kStep = 0.02f;

class ForceEffectsTest : public traffic_test::Test {
  protected:
    json scene = traffic_test::fixture_scene("test_traffic_forces");
    void SetUp() override { load(scene); }
    Vec3 velocity(const char* name) { return comp<RigidBody>(name).velocity(); }
    float mass(const char* name) { return comp<RigidBody>(name).get_mass(); }
    // The steps (counted from 1) in which the body's mass changed.
    std::vector<int> mass_changes(const char* name, int steps) {
        std::vector<int> at;
        float m = mass(name);
        for (int i = 1; i <= steps; ++i) {
            step();
            if (mass(name) != m) at.push_back(i);
            m = mass(name);
        }
        return at;
    }
};

struct KickCase {
    const char* name;
    float power;
    int kick_steps;
    float rise;  // upward speed gained, m/s
};

[[maybe_unused]] void PrintTo(const KickCase& c, std::ostream* os) {
    *os << c.name;
}

class AddforceUpdateKick : public traffic_test::Test,
                           public ::testing::WithParamInterface<KickCase> {};

// With speed 50 and a mass of 1 each step adds power x 50 x dt x dt upwards,
// the power taken after its 0.2 fall.
TEST_P(AddforceUpdateKick, ActsOnlyWhileThePowerIsAboveEight) {
    const KickCase& c = GetParam();
    load_with("test_traffic_forces", "Kick", "AddforceUpdate",
              {{"powermin", c.power}, {"powermax", c.power}});
    AddforceUpdate& k = comp<AddforceUpdate>("Kick");
    step();  // set-up draws the power, then the first step may kick
    int kicked = k.power < c.power;
    for (int i = 0; i < 30; ++i) {
        const float before = k.power;
        step();
        kicked += k.power < before;
    }
    EXPECT_EQ(kicked, c.kick_steps);
    const Vec3 v = comp<RigidBody>("Kick").velocity();
    EXPECT_NEAR(v.y, c.rise, 1e-3f);
    EXPECT_EQ(v.x, 0.0f);
    EXPECT_EQ(v.z, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Powers, AddforceUpdateKick,
    ::testing::Values(KickCase{"DefaultFiveIsInert", 5.0f, 0, 0.0f},
                      KickCase{"EightIsInert", 8.0f, 0, 0.0f},
                      KickCase{"EightPointOneKicksOnce", 8.1f, 1, 7.9f * 50 * kStep* kStep},
                      KickCase{"TenPointOneKicksElevenSteps", 10.1f, 11,
                               97.9f * 50 * kStep* kStep}),
    [](const ::testing::TestParamInfo<KickCase>& i) { return std::string(i.param.name); });

TEST_F(ForceEffectsTest, SidewaysDriftDrawnOnceAndRecoveringUnevenly) {
    // The designer's 5 becomes a draw from -5 to 5.
    load_with("test_traffic_forces", "Kick", "AddforceUpdate", {{"Right", 5}, {"Left", 5}});
    step();
    AddforceUpdate& k = comp<AddforceUpdate>("Kick");
    EXPECT_LE(std::abs(k.Right), 5.0f);
    EXPECT_LE(std::abs(k.Left), 5.0f);
    EXPECT_NE(k.Right, 5.0f);
    // A negative Right recovers by 0.0115 a step, a positive Left decays by 0.0015.
    k.power = 20;
    k.Right = -1;
    k.Left = 1;
    step(10);
    EXPECT_NEAR(k.Right, -1 + 10 * 0.0115f, 1e-5f);
    EXPECT_NEAR(k.Left, 1 - 10 * 0.0015f, 1e-5f);
    k.Right = 1;
    k.Left = -1;
    step(10);
    EXPECT_NEAR(k.Right, 1 - 10 * 0.0015f, 1e-5f);
    EXPECT_NEAR(k.Left, -1 + 10 * 0.0015f, 1e-5f);
    // Just below zero, Left rises past it and falls back within the step.
    k.Left = -0.001f;
    step(10);
    EXPECT_NEAR(k.Left, -0.001f, 1e-6f);
    const Vec3 v = velocity("Kick");
    EXPECT_GT(v.z, 0.0f) << "Right pushes along world z";
}

TEST_F(ForceEffectsTest, TheBlastPushesEveryBodyOnItsOwnColliderInReachItsOwnIncluded) {
    step();
    EXPECT_EQ(comp<FORCEcolin>("Blaster").times, 0.0f)
        << "a step is past 0.015 s: it pushes every step";
    // Near: 1.5 m from the centre to its surface, 5 x (1 - 1.5 / 3) = 2.5 N, from
    // the apparent centre 1 above the blast towards the nearest point.
    const Vec3 dir = glm::normalize(Vec3(1.5f, -1.0f, 0.0f));
    const Vec3 v = velocity("Near");
    EXPECT_NEAR(glm::length(v), 2.5f * kStep, 1e-4f);
    EXPECT_NEAR(glm::dot(glm::normalize(v), dir), 1.0f, 1e-4f);
    // Its own body holds the centre: full strength, straight down from the raised centre.
    EXPECT_NEAR(velocity("Blaster").y, -5.0f * kStep, 1e-4f);
    EXPECT_EQ(velocity("Far"), Vec3(0));
    EXPECT_EQ(velocity("Carrier"), Vec3(0)) << "its collider hangs on a child without a body";
    step(4);
    EXPECT_NEAR(glm::length(velocity("Near")), 5 * 2.5f * kStep, 2e-3f);
}

// Set up with the mass it had; then 0.02 more for each 0.5 s of persisting
// contact (the first step of a contact is its begin, which adds no time).
TEST_F(ForceEffectsTest, GetHeavyGainsAFiftiethPerHalfSecondInTheDestructionVolume) {
    std::vector<int> at = mass_changes("Heavy", 110);
    GetHeavy& g = comp<GetHeavy>("Heavy");
    EXPECT_EQ(g.Orginalmass, 2.0f);
    ASSERT_EQ(at.size(), 4u);
    const int every = at[1] - at[0];
    EXPECT_TRUE(every == 25 || every == 26) << every << " steps of 0.02 s";
    EXPECT_EQ(at[0], 1 + every);
    EXPECT_EQ(at[2] - at[1], every);
    EXPECT_EQ(at[3] - at[2], every);
    EXPECT_FLOAT_EQ(mass("Heavy"), 2.08f);
    EXPECT_FLOAT_EQ(g.newmass, 2.08f);
}

TEST_F(ForceEffectsTest, GetHeavyCountsEachContactOnItsOwn) {
    obj("Explode2")->set_position({0, 0, 100});
    std::vector<int> at = mass_changes("Heavy", 60);
    // Two persisting contacts a step: the half second fills twice as fast.
    ASSERT_GE(at.size(), 3u);
    EXPECT_LE(at[1] - at[0], 13);
}

// Leaving the restore volume only resets what the next gain starts from:
// the body keeps its heavier mass, away from the destruction volume too,
// until the next half second in it makes it the starting mass plus 0.02.
TEST_F(ForceEffectsTest, LeavingBoundry2KeepsTheMassUntilTheNextHalfSecondOfExplode) {
    mass_changes("Heavy", 60);
    ASSERT_FLOAT_EQ(mass("Heavy"), 2.04f);
    obj("Bound")->set_position({0, 0, 300});
    step();
    EXPECT_FLOAT_EQ(mass("Heavy"), 2.04f);
    EXPECT_FLOAT_EQ(comp<GetHeavy>("Heavy").newmass, 2.0f);
    const Vec3 explode = obj("Explode")->position();
    obj("Explode")->set_position({0, 0, 500});
    EXPECT_TRUE(mass_changes("Heavy", 100).empty());
    EXPECT_FLOAT_EQ(mass("Heavy"), 2.04f) << "without the destruction volume it stays heavy";
    obj("Explode")->set_position(explode);
    std::vector<int> at = mass_changes("Heavy", 30);
    ASSERT_EQ(at.size(), 1u);
    EXPECT_FLOAT_EQ(mass("Heavy"), 2.02f);
}

TEST_F(ForceEffectsTest, NullparentFreesTheBodyAfterThreeSecondsWhereItStands) {
    ObjectHandle loose = handle("Loose");
    auto* body = loose->get_component<RigidBody>();
    auto* heavy = loose->get_component<GetHeavy>();
    step();
    const double start = now();
    run_to(start + 2.95);
    EXPECT_EQ(loose->parent(), obj("Holder"));
    EXPECT_TRUE(body->is_kinematic);
    EXPECT_FALSE(heavy->enabled());
    const Vec3 placed = loose->position();
    const Quat turned = loose->rotation();
    while (loose->parent() && now() < start + 3.1) frames(1);
    EXPECT_NEAR(now() - start, 3.0, 1.0 / 60 + 1e-6);
    EXPECT_EQ(loose->parent(), nullptr);
    EXPECT_LT(glm::length(loose->position() - placed), 1e-4f);
    EXPECT_LT(traffic_test::angle_between(loose->rotation(), turned), 1e-2f);
    EXPECT_FALSE(body->is_kinematic);
    EXPECT_TRUE(body->use_gravity);
    EXPECT_EQ(body->get_mass(), 1.0f);
    EXPECT_TRUE(heavy->enabled());
    step();
    EXPECT_EQ(heavy->Orginalmass, 1.0f) << "GetHeavy starts after the mass is set";
    step(20);
    EXPECT_LT(loose->position().y, placed.y - 0.1f) << "it falls";
}

}  // namespace
