// People: their modes of motion, the first inert seconds, the about-turns,
// the damage zones in their order, the painful death, and the buildings and
// trucks that release running people.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>

#include "inhabitants/creat_people_man_run.h"
#include "inhabitants/moveforward.h"
#include "inhabitants_support.h"
#include "platform/physics/physics_components.h"
#include "platform/render/render_components.h"
#include "platform/ui/ui.h"
#include "support/test_engine.h"

using namespace engine;
using namespace inhabitants_test;

namespace {

// Checks how a person moves, turns, gets hurt and is released, mostly by running to a game time,
// changing something and looking just before and after the moment an effect is due. Tests on the
// fixture load one shared people scene and find their objects by name. The mode tests build a
// scene with a single person, and the damage table loads the people scene into its own engine.
// Times count from the scene load, so the steps of a test must stay in rising order: run_to does
// nothing when its time has already passed.
struct PeopleScene : ::testing::Test {
    std::unique_ptr<Engine> eng = testing_support::make_engine();
    void SetUp() override { ASSERT_TRUE(eng->load_scene_now("test_inhabitants_people")); }
    ObjectHandle named(const std::string& n) {
        SceneObject* o = first_named(*eng, n);
        EXPECT_NE(o, nullptr) << n;
        return o ? o->handle() : ObjectHandle();
    }
    // A strike volume of the fixture by carrier and kind: "AtHouse1/Bomb".
    ObjectHandle volume(const std::string& carrier, const std::string& kind) {
        // The groups that hold the volumes are named "At" plus the carrier, so House1 looks under
        // "AtHouse1"; a missing group gives an empty handle.
        SceneObject* group = first_named(*eng, "At" + carrier);
        return group ? group->child(kind)->handle() : ObjectHandle();
    }
};

// --- how fast each mode moves ---------------------------------------------------

struct ModeCase {
    const char* name;
    // The flags are independent and may be set together, in which case the shifts add up.
    bool walk, run, die;
    float min_speed, max_speed;  // units per second along the own right axis
    const char* state;           // the last state asked for in a step
};

class PersonModes : public ::testing::TestWithParam<ModeCase> {};

// In the first 3 s a person hangs still, so its shift is the modes' alone.
TEST_P(PersonModes, EachSetModeAddsItsOwnShiftAlongTheRightAxis) {
    const ModeCase& k = GetParam();
    auto eng = testing_support::make_engine();
    nlohmann::json scene = {
        {"objects",
         {{{"template", "test_inh_person"},
           {"name", "P"},
           {"rotation", {0, 90, 0}},
           {"overrides",
            {{"moveforward",
              {{"walkingman", k.walk}, {"runningman", k.run}, {"dieingman", k.die}}}}}}}}};
    ASSERT_TRUE(testing_support::load_inline_scene(*eng, "modes", scene.dump()));
    SceneObject* p = eng->scene()->find("P");
    // The person is turned 90 degrees about y, so its right axis is not the world's x and a shift
    // along the wrong axis would show.
    const Vec3 right = p->right();
    const std::uint64_t steps0 = eng->clock().steps;
    eng->run_for(2.0);
    // Time is counted in physics steps of 0.02 s, because the shift is made per step and a run may
    // hold one step more or less than its length suggests.
    const double t = double(eng->clock().steps - steps0) * 0.02;
    // The scene gives no position, so the person starts at the origin and its position is also its
    // displacement.
    const Vec3 moved = p->position();
    // Taking away the part along the right axis leaves the sideways drift, which must be nil.
    EXPECT_NEAR(glm::length(moved - right * glm::dot(moved, right)), 0.0f, 1e-4f)
        << "left its right axis";
    // For the walking case, 2.0 s at 1.1 to 1.2 units per second allows 2.2 to 2.4 units.
    EXPECT_GE(glm::dot(moved, right), k.min_speed * t - 1e-4);
    EXPECT_LE(glm::dot(moved, right), k.max_speed * t + 1e-4);
    auto* anim = p->get_component_in_children<Animator>();
    // With both walking and running set, the walk is asked for last, so its state is the one that
    // stays.
    EXPECT_EQ(anim->current_state(), k.state);
}

// Let go at 3 s, a person has no velocity of its own from the shifts that
// moved it while it hung still: across the ground it goes at its shift alone.
TEST_P(PersonModes, LetGoAtThreeSecondsItKeepsOnlyItsShift) {
    const ModeCase& k = GetParam();
    auto eng = testing_support::make_engine();
    nlohmann::json scene = {
        {"objects",
         {{{"template", "test_inh_person"},
           {"name", "P"},
           {"rotation", {0, 90, 0}},
           {"overrides",
            {{"moveforward",
              {{"walkingman", k.walk}, {"runningman", k.run}, {"dieingman", k.die}}}}}}}}};
    ASSERT_TRUE(testing_support::load_inline_scene(*eng, "let_go", scene.dump()));
    SceneObject* p = eng->scene()->find("P");
    const Vec3 right = p->right();
    // Runs a little past the release at 3 s, so the measured stretch holds none of the hanging
    // time.
    eng->run_for(3.2);
    // If the body were still kinematic, the rest would only repeat the test above.
    ASSERT_FALSE(p->get_component<RigidBody>()->is_kinematic);
    // Measured from here, so the distance covered while hanging does not count.
    const float from = glm::dot(p->position(), right);
    const std::uint64_t steps0 = eng->clock().steps;
    eng->run_for(1.5);
    const double t = double(eng->clock().steps - steps0) * 0.02;
    // Only the part along the level right axis is taken, so falling does not matter. A leftover
    // velocity would add to the shift: a dying person would go further than its 6 units per second
    // times 1.5 s, or 9 units.
    const float moved = glm::dot(p->position(), right) - from;
    EXPECT_GE(moved, k.min_speed * t - 1e-3);
    EXPECT_LE(moved, k.max_speed * t + 1e-3);
}

// The combined case is the sum of the single ones: 1.1 + 0.2 = 1.3 at the least and 1.2 + 0.5 =
// 1.7 at the most.
INSTANTIATE_TEST_SUITE_P(
    Table, PersonModes,
    ::testing::Values(ModeCase{"Walking", true, false, false, 1.1f, 1.2f, "WalkingMan"},
                      ModeCase{"RunningIsTheSlowest", false, true, false, 0.2f, 0.5f, "RunningMan"},
                      ModeCase{"Dying", false, false, true, 6.0f, 6.0f, "DieMan"},
                      ModeCase{"WalkingAndRunningAddUp", true, true, false, 1.3f, 1.7f,
                               "WalkingMan"},
                      ModeCase{"NoModeStands", false, false, false, 0.0f, 0.0f, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the timeline of one person -----------------------------------------------

TEST_F(PeopleScene, InertForThreeSecondsThenItFallsAndTouches) {
    ObjectHandle p = named("Walker");
    auto* body = p->get_component<RigidBody>();
    auto* box = p->get_component<BoxCollider>();
    // The checks at 2.95 and 3.05 s close in on the switch at 3 s, when body, gravity and collider
    // all change together.
    run_to(*eng, 2.95);
    EXPECT_TRUE(body->is_kinematic);
    EXPECT_FALSE(body->use_gravity);
    EXPECT_FALSE(box->enabled());
    run_to(*eng, 3.05);
    EXPECT_FALSE(body->is_kinematic);
    EXPECT_TRUE(body->use_gravity);
    EXPECT_TRUE(box->enabled());
}

TEST_F(PeopleScene, AWalkerTurnsAboutAt20sAndThenEvery10s) {
    ObjectHandle p = named("Walker");
    // Running to 41 s takes in the turns at 20, 30 and 40 s and stops well short of a fourth at 50
    // s.
    const std::vector<double> flips = flips_until(*eng, p, 41.0);
    // The count is asserted first because a missing or extra turn would make the times below
    // meaningless.
    ASSERT_EQ(flips.size(), 3u);
    for (std::size_t i = 0; i < flips.size(); ++i)
        EXPECT_NEAR(flips[i], 20.0 + 10.0 * double(i), 0.04);
    // At a mean of 1.15 units per second, 20 s out, 10 s back, 10 s out and 1 s back leave 19 s of
    // walking, about 21.85 units along x.
    EXPECT_NEAR(p->position().x, 1.15f * (20 - 10 + 10 - 1), 1.0f)
        << "walked out, back, out again and back for the last second";
}

// The walk is asked for every step: a state that restarted each time would
// stand at its first pose.
TEST_F(PeopleScene, TheWalkAskedForEveryStepRunsOn) {
    ObjectHandle p = named("Walker");
    SceneObject* body = p->child("Body");
    // Lets the walk get under way before sampling begins.
    run_to(*eng, 1.0);
    std::set<int> poses;
    // Starts from the present sway, so the first sample does not count as a jump.
    float last = to_euler_degrees(body->local_rotation()).x, jump = 0;
    run(*eng, 1.6, [&] {
        const float sway = to_euler_degrees(body->local_rotation()).x;
        // Angles are rounded to tenths of a degree, so tiny noise in a frozen pose cannot pass for
        // many poses.
        poses.insert(int(std::lround(sway * 10)));
        jump = std::max(jump, std::abs(sway - last));
        last = sway;
    });
    EXPECT_GT(poses.size(), 20u) << "the walk does not move on";
    // Its sway is two tweens in sequence, there and back: no snap at any seam.
    EXPECT_LT(jump, 1.0f);
}

TEST_F(PeopleScene, CollisionsTurnAPersonOnlyAfter20sAndAtMostOnceASecond) {
    ObjectHandle p = named("Stander");
    ObjectHandle bumper = named("Bumper");
    // One bump before 20 s, one after it, one 0.5 s later and one 1.2 s after the bump that
    // counted; only the second and the last may turn the person.
    const double bumps[] = {10.0, 25.0, 25.5, 26.2};
    std::vector<double> flips;
    for (double at : bumps) {
        // Each stretch takes its starting heading afresh, and the stretches follow on without a
        // gap, so joining their lists loses no turn.
        auto more = flips_until(*eng, p, at);
        flips.insert(flips.end(), more.begin(), more.end());
        // The bumper is moved next to the person before each bump, while it is still off, so
        // contact begins only when it is switched on.
        bumper->set_position(p->position() + Vec3(0.3f, 0.9f, 0));
        more = flips_until(*eng, p, at + 0.05, [&] { bumper->set_active(true); });
        flips.insert(flips.end(), more.begin(), more.end());
        // Switched off again so that the next bump is a new contact and not the old one going on.
        bumper->set_active(false);
    }
    auto more = flips_until(*eng, p, 31.0);
    flips.insert(flips.end(), more.begin(), more.end());
    // The periodic turns at 20 s and 30 s, and the bumps at 25 s and 26.2 s;
    // the one at 25.5 s came within a second of the last collision turn.
    const double expected[] = {20.0, 25.0, 26.2, 30.0};
    // Both an ignored rule and a missed turn change the count, and the loop below indexes four
    // entries.
    ASSERT_EQ(flips.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(flips[i], expected[i], 0.05) << i;
}

// --- damage zones ------------------------------------------------------------------

struct ZoneCase {
    const char* name;
    const char* person;
    std::vector<std::pair<double, const char*>> zones;  // switched on at these times
    const char* effect;                                 // brought into being, or "" for none
    double effect_at;
    bool own_rotation;  // the effect keeps the person's turn
    double gone_at;     // < 0: still there at the end
};

class DamageZones : public ::testing::TestWithParam<ZoneCase> {};

TEST_P(DamageZones, EachZoneEndsThePersonItsOwnWay) {
    const ZoneCase& k = GetParam();
    auto eng = testing_support::make_engine();
    ASSERT_TRUE(eng->load_scene_now("test_inhabitants_people"));
    ObjectHandle p = first_named(*eng, k.person)->handle();
    // Turn and place are noted now, since the person may be gone when the effect is compared with
    // them.
    const Quat turn = p->rotation();
    const Vec3 place = p->position();
    for (auto& [at, zone] : k.zones) {
        run_to(*eng, at);
        // Unlike with strike, the zone stays on, so the person must react to the contact beginning
        // and not depend on it ending.
        first_named(*eng, zone)->set_active(true);
    }
    // Runs 0.3 s past the expected end, or to 12.3 s for a person who should stay.
    const double end = (k.gone_at > 0 ? k.gone_at : 12.0) + 0.3;
    // A value of -1 means not seen yet, so the callback keeps only the first frame of each event.
    double gone = -1, effect = -1;
    run(*eng, end - now(*eng), [&] {
        if (gone < 0 && !p) gone = now(*eng);
        if (effect < 0 && *k.effect && first_named(*eng, k.effect)) effect = now(*eng);
    });
    if (k.gone_at > 0) {
        EXPECT_NEAR(gone, k.gone_at, 0.05);
    } else {
        EXPECT_LT(gone, 0) << "the person should still be there";
    }
    if (*k.effect) {
        // Also guards the lookup below, which is used without a null check.
        ASSERT_GT(effect, 0) << "no " << k.effect;
        EXPECT_NEAR(effect, k.effect_at, 0.05);
        SceneObject* fx = first_named(*eng, k.effect);
        EXPECT_NEAR(fx->position().x, place.x, 0.01f);
        const Quat want = k.own_rotation ? turn : identity_rotation();
        // A quaternion and its negative are the same turn, so the size of the dot product is
        // compared with 1.
        EXPECT_NEAR(std::abs(glm::dot(fx->rotation(), want)), 1.0f, 1e-5f);
    }
    // Counts effects of any kind within 2 units, so a second or wrong effect beside the expected
    // one fails too.
    std::size_t near = 0;
    for (SceneObject* o : eng->scene()->all_objects())
        near += o->name().rfind("Fx_", 0) == 0 && glm::length(o->position() - place) < 2.0f;
    EXPECT_EQ(near, *k.effect ? 1u : 0u) << "effects where the person stood";
}

// Leaving times follow from the hit: ground at 4 s plus 4 s gives 8, and a nuke at 4 s plus 10 s
// gives 14. A person already inside the ground hears it when the collider comes on at 3 s, hence
// 7. Total destruction at 7 s does not change a nuked person's 14, while acid at 7 s ends it there
// and then.
INSTANTIATE_TEST_SUITE_P(
    Table, DamageZones,
    ::testing::Values(
        ZoneCase{"GroundVanishesAfter4s", "P_Ground", {{4.0, "Z_Ground"}}, "", 0, false, 8.0},
        ZoneCase{"GroundAlreadyThereIsHeardWhenTheColliderComesOn",
                 "P_InsideGround",
                 {},
                 "",
                 0,
                 false,
                 7.0},
        ZoneCase{"NukedamageLeaves10sLater", "P_Nuke", {{4.0, "Z_Nuke"}}, "", 0, false, 14.0},
        ZoneCase{
            "TotaldestroyBurnsUpright", "P_Total", {{4.0, "Z_Total"}}, "Fx_burn", 4.0, false, 4.0},
        ZoneCase{"AAplaneBlowsUpUpright",
                 "P_AAplane",
                 {{4.0, "Z_AAplane"}},
                 "Fx_blast",
                 4.0,
                 false,
                 4.0},
        ZoneCase{"IronCannonUpright", "P_Iron", {{4.0, "Z_Iron"}}, "Fx_iron", 4.0, false, 4.0},
        ZoneCase{"AcidKeepsThePersonsTurn", "P_Acid", {{4.0, "Z_Acid"}}, "Fx_acid", 4.0, true, 4.0},
        ZoneCase{"NukedPeopleCannotBeTotallyDestroyed",
                 "P_NukeThenTotal",
                 {{4.0, "Z_NukeThenTotal_1"}, {7.0, "Z_NukeThenTotal_2"}},
                 "",
                 0,
                 false,
                 14.0},
        ZoneCase{"NukedPeopleStillMeetAcid",
                 "P_NukeThenAcid",
                 {{4.0, "Z_NukeThenAcid_1"}, {7.0, "Z_NukeThenAcid_2"}},
                 "Fx_acid",
                 7.0,
                 false,
                 7.0},
        ZoneCase{"AnEmptyEffectListLeavesThePerson",
                 "P_EmptyBurn",
                 {{4.0, "Z_EmptyBurn"}},
                 "",
                 0,
                 false,
                 -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PeopleScene, GroundSwitchesTheColliderOffHalfwayToVanishing) {
    ObjectHandle p = named("P_Ground");
    run_to(*eng, 4.0);
    named("Z_Ground")->set_active(true);
    // The hit at 4 s removes the person at 8 s, so halfway is 6 s, and 5.9 and 6.1 lie on either
    // side of it.
    run_to(*eng, 5.9);
    EXPECT_TRUE(p->get_component<BoxCollider>()->enabled());
    run_to(*eng, 6.1);
    EXPECT_FALSE(p->get_component<BoxCollider>()->enabled());
}

// The trail is switched on by the hit and outlives the person, then fades
// and goes by itself.
TEST_F(PeopleScene, NukedamageTrailOutlivesThePerson) {
    ObjectHandle p = named("P_Nuke");
    SceneObject* trail_object = p->child("Trail");
    // The handle is kept beside the pointer because only the handle can tell later whether the
    // trail still exists.
    ObjectHandle trail = trail_object->handle();
    run_to(*eng, 4.0);
    EXPECT_FALSE(trail_object->get_component<TrailRenderer>()->enabled());
    named("Z_Nuke")->set_active(true);
    run_to(*eng, 4.2);
    EXPECT_TRUE(trail_object->get_component<TrailRenderer>()->enabled());
    // The collider goes off around 12.5 s, 8.5 s after the hit and 1.5 s before the person leaves
    // at 14 s.
    run_to(*eng, 12.4);
    EXPECT_TRUE(p->get_component<BoxCollider>()->enabled());
    run_to(*eng, 12.6);
    EXPECT_FALSE(p->get_component<BoxCollider>()->enabled());
    run_to(*eng, 14.2);
    EXPECT_FALSE(p);
    ASSERT_TRUE(trail) << "the trail went with the person";
    // The trail must have been detached to the top level, or it would have gone together with its
    // parent.
    EXPECT_EQ(trail->parent(), nullptr);
    run_to(*eng, 17.0);  // its ribbon is 2 s long
    EXPECT_FALSE(trail);
}

TEST_F(PeopleScene, TheEmptyListKeepsTheLatchSoAFilledOneActsLater) {
    ObjectHandle p = named("P_EmptyBurn");
    ObjectHandle zone = named("Z_EmptyBurn");
    run_to(*eng, 4.0);
    // With no effect to bring about, this hit must neither remove the person nor use up its one
    // reaction.
    strike(*eng, zone);
    ASSERT_TRUE(p);
    // A reference to the person's own list, so the assignment that follows fills the list that the
    // next hit will use.
    auto& burn = p->get_component<moveforward>()->Burn;
    burn = first_named(*eng, "P_Total")->get_component<moveforward>()->Burn;
    // strike switched the zone off before, so this is a fresh contact; had the first hit spent the
    // latch, the person would remain.
    strike(*eng, zone);
    EXPECT_FALSE(p);
    EXPECT_EQ(count_named(*eng, "Fx_burn"), 1u);
}

TEST_F(PeopleScene, ADyingPersonDiesThePainfulDeathOnce) {
    ObjectHandle p = named("Dying");
    std::vector<std::pair<double, float>> chem;  // when, where along x
    std::size_t seen = 0;
    double gone = -1;
    run(*eng, 8.0, [&] {
        // A rise in the count marks a new effect, and its time and place are recorded in that same
        // frame.
        std::size_t n = count_named(*eng, "Fx_chem");
        if (n > seen) {
            seen = n;
            // The person slides towards greater x, so the effect furthest along x is the newest.
            float x = -1e9f;
            for (SceneObject* o : eng->scene()->all_objects())
                if (o->name() == "Fx_chem") x = std::max(x, o->position().x);
            chem.push_back({now(*eng), x});
        }
        if (gone < 0 && !p) gone = now(*eng);
    });
    // Its first step comes with the second frame.
    const double first_step = 2.0 / 60;
    // The run goes on for about 2 s after the death at 6 s, so a repeated death would show up as a
    // third effect.
    ASSERT_EQ(chem.size(), 2u);
    EXPECT_NEAR(chem[0].first, first_step + 5.0, 0.05);
    EXPECT_NEAR(chem[1].first, first_step + 6.0, 0.05);
    // One second of sliding at the dying speed of 6 units per second puts the second effect 6
    // units on.
    EXPECT_NEAR(chem[1].second - chem[0].second, 6.0f, 0.5f) << "the second where it has slid to";
    EXPECT_NEAR(gone, first_step + 6.0, 0.05);
}

// --- buildings and trucks releasing people ------------------------------------

std::size_t runners_near(Engine& e, Vec3 at, float within = 1.0f) {
    std::size_t n = 0;
    // Objects already marked for removal can still be listed, so they are left out of the count.
    for (SceneObject* o : e.scene()->all_objects())
        if (o->name() == "Runner" && !o->removing() && glm::length(o->position() - at) < within)
            ++n;
    return n;
}

TEST_F(PeopleScene, ABombOrNukeReleasesOnceThenTheCarrierWaits18s) {
    const Vec3 house = named("House1")->position();
    run_to(*eng, 1.0);
    strike(*eng, volume("House1", "Bomb"));
    EXPECT_EQ(runners_near(*eng, house), 1u);
    run_to(*eng, 2.0);
    strike(*eng, volume("House1", "Bomb"));
    run_to(*eng, 3.0);
    strike(*eng, volume("House1", "Nuke"));
    EXPECT_EQ(runners_near(*eng, house), 1u) << "released again inside 18 s";
    // The release came at about 1 s, so the wait ends near 19 s and this strike falls just after
    // it.
    run_to(*eng, 19.2);  // 18 s after the release
    strike(*eng, volume("House1", "Nuke"));
    EXPECT_EQ(count_named(*eng, "Runner"), 2u);
    // The narrow radius of 0.1 picks out the runner just released, as the first has had 18 s to
    // move off.
    EXPECT_EQ(runners_near(*eng, house, 0.1f), 1u) << "the new one at the house";
    SceneObject* runner = first_named(*eng, "Runner");
    EXPECT_NEAR(std::abs(runner->rotation().w), 1.0f, 1e-5f) << "released upright";
}

TEST_F(PeopleScene, AnAAAReleaseIsNeverReArmedWithoutABomb) {
    const Vec3 house = named("House2")->position();
    run_to(*eng, 1.0);
    // The volume's name decides, not its tag, so this strike must release nobody and must not use
    // up the release either.
    strike(*eng, volume("House2", "NotAAA"));  // tagged "AAA", named otherwise
    EXPECT_EQ(count_named(*eng, "Runner"), 0u);
    strike(*eng, volume("House2", "AAA"));
    EXPECT_EQ(runners_near(*eng, house), 1u);
    // About 24 s after the release, so the 18 s wait that re-arms a carrier after a bomb cannot be
    // what holds this one back.
    run_to(*eng, 25.0);
    strike(*eng, volume("House2", "AAA"));
    EXPECT_EQ(count_named(*eng, "Runner"), 1u);
}

TEST_F(PeopleScene, ABombReArmsTheAAALatchToo) {
    run_to(*eng, 1.0);
    strike(*eng, volume("House2", "AAA"));
    // The bomb has its own latch, so it releases a second person at once even though the AAA
    // release is spent.
    strike(*eng, volume("House2", "Bomb"));
    EXPECT_EQ(count_named(*eng, "Runner"), 2u);
    // 19 s after the bomb its wait is over, and the AAA strike works again, making the third
    // runner.
    run_to(*eng, 20.0);
    strike(*eng, volume("House2", "AAA"));
    EXPECT_EQ(count_named(*eng, "Runner"), 3u);
}

TEST_F(PeopleScene, ATruckReleasesItsAAAPersonAtSPAW) {
    const Vec3 truck = named("Truck")->position();
    const Vec3 spaw = named("Spawn")->position();
    run_to(*eng, 1.0);
    strike(*eng, volume("Truck", "AAA"));
    EXPECT_EQ(runners_near(*eng, spaw), 1u);
    // Shows that the person appeared at the spawn point only, not at the truck as well.
    EXPECT_EQ(runners_near(*eng, truck), 0u);
    strike(*eng, volume("Truck", "Bomb"));  // bombs release at the truck itself
    EXPECT_EQ(runners_near(*eng, truck), 1u);
}

TEST_F(PeopleScene, ACarrierWithEmptyListsReleasesNothing) {
    run_to(*eng, 1.0);
    // Both kinds are tried because each draws on a list of its own, and an empty one must be
    // passed over quietly.
    strike(*eng, volume("EmptyHouse", "Bomb"));
    strike(*eng, volume("EmptyHouse", "AAA"));
    EXPECT_EQ(count_named(*eng, "Runner"), 0u);
}

}  // namespace
