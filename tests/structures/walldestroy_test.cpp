// Breakable structures in real scenes: the destruction volume sweeping
// through them, armed objects falling, aircraft landing, turbine parts torn
// loose, missiles caught and "File1" objects striking.
#include "structures/walldestroy.h"

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <ostream>
#include <string>

#include "mission/countdown.h"
#include "platform/content/content.h"
#include "platform/physics/physics_components.h"
#include "platform/render/render_components.h"
#include "structures/particalstart.h"
#include "structures/particle_timeline.h"
#include "structures/structures_support.h"
#include "support/test_engine.h"

using namespace engine;
using namespace structures_test;

namespace {

// Puts breakable objects in the way of volumes, ground, missiles and "File1" objects, then counts
// the copies, pop-ups and removals that follow. Three tables drive the parameterised tests: each
// row names a kind flag or a scene set-up, applied after loading and before the first frame, and
// the outcome expected of it. The remaining tests cover scenes that need their own steps.
// Per-frame callbacks note when something first happens, and later checks count from that moment.
// The score tallies are static, so the sweep test resets them before it builds its engine.
enum class Removed { Never, AtOnce, After50 };

// One row is one kind flag met by one volume tag, with everything that should be left after two
// passes.
struct SweepCase {
    const char* label;
    // Pointer to the flag member, so a single test body can switch on whichever kind the row
    // names.
    bool Walldestroy::*kind;
    const char* volume_tag;
    int broken;  // copies from WindowExp ("BrokenHouse", which scores 20 points and a house)
    int walls;   // copies from Wall
    int popups;
    // AtOnce is checked only after both passes and the extra second; After50 is timed from the
    // first broken copy.
    Removed removed;
    // The target, if still standing when this is checked, wears the "Burnt" material.
    bool dressed;
    // The copy takes the scale (1.5, 2, 1.5) instead of staying at 1.
    bool own_scale;
};

// Failures name the case.
[[maybe_unused]] void PrintTo(const SweepCase& c, std::ostream* os) {
    *os << c.label;
}

// The volume passes through the target twice; every branch fires at most once.
const SweepCase kSweeps[] = {
    {"house", &Walldestroy::WindowHouse, "EXPLODE", 1, 0, 1, Removed::After50, true, false},
    {"tree", &Walldestroy::Trees, "EXPLODE", 1, 0, 1, Removed::AtOnce, false, true},
    {"fuel station", &Walldestroy::FuelStation, "EXPLODE", 1, 0, 1, Removed::Never, true, false},
    {"vanishing, destruction volume", &Walldestroy::DeleteSpawnT, "EXPLODE", 1, 0, 1,
     Removed::AtOnce, false, false},
    {"vanishing, vehicle", &Walldestroy::DeleteSpawnT, "vehicle", 1, 0, 0, Removed::AtOnce, false,
     false},
    {"silo", &Walldestroy::Silo, "EXPLODE", 0, 1, 0, Removed::AtOnce, false, false},
    {"house, vehicle", &Walldestroy::WindowHouse, "vehicle", 0, 0, 0, Removed::Never, false, false},
};

class WalldestroySweep : public ::testing::TestWithParam<SweepCase> {};

TEST_P(WalldestroySweep, BreaksOnceAndLeavesWhatTheKindLeaves) {
    const SweepCase& c = GetParam();
    // Tallies left by an earlier test in the same process would otherwise add to this one's score.
    Countdown::reset_all();
    // The fixed seed matters to the house row: its debris draw has to be a set that emits, which
    // is asserted further down.
    auto eng = testing_support::make_engine(3);
    ASSERT_TRUE(eng->load_scene_now("test_structures_sweep"));
    SceneObject* target = eng->scene()->find("Target");
    SceneObject* volume = eng->scene()->find("Volume");
    ASSERT_TRUE(target && volume);
    // Flag and tag are both set before any frame runs, so the first contact already sees them.
    target->get_component<Walldestroy>()->*c.kind = true;
    volume->set_tag(c.volume_tag);
    ObjectHandle target_h = target->handle();
    auto* debris = eng->scene()->find("PlasticPaper")->get_component<particalstart>();
    ParticleEmitter* rate1 = debris->Particals1.get();
    ASSERT_NE(rate1, nullptr);

    // Stays empty for a row that breaks nothing, such as the house met by a vehicle.
    std::optional<double> first_break;
    struct Sample {
        double t;
        float rate;
    };
    std::vector<Sample> samples;
    // Runs after every frame, so the break is known to within one frame. Rates are kept for later,
    // because the set they should follow is only looked up once the run is over.
    auto watch = [&] {
        if (!first_break && count_named(*eng, "BrokenHouse") + count_named(*eng, "WallPiece") > 0)
            first_break = now(*eng);
        samples.push_back({now(*eng), rate1->rate});
    };
    // Two passes, 2 s each way, then the wait for the house's removal.
    drive(*eng, volume->handle(), {-10, 1, 0}, {10, 1, 0}, 2.0, watch);
    // The return pass meets a target that may still be standing, as the house and the fuel station
    // are, and must not break it again.
    drive(*eng, volume->handle(), {10, 1, 0}, {-10, 1, 0}, 2.0, watch);
    run(*eng, 1.0, watch);

    EXPECT_EQ(count_named(*eng, "BrokenHouse"), std::size_t(c.broken));
    EXPECT_EQ(count_named(*eng, "WallPiece"), std::size_t(c.walls));
    EXPECT_EQ(count_named(*eng, "PopUp"), std::size_t(c.popups));
    // Only the "BrokenHouse" copy scores: one gives 20 points and one house, while the silo's
    // "WallPiece" leaves both tallies at 0.
    EXPECT_FLOAT_EQ(Countdown::Damagescore, 20.0f * c.broken);
    EXPECT_FLOAT_EQ(Countdown::House, 1.0f * c.broken);
    // When nothing broke, the lookup gives null and the copy's checks are skipped.
    if (SceneObject* copy = first_named(*eng, c.broken ? "BrokenHouse" : "WallPiece")) {
        Vec3 want = c.own_scale ? Vec3(1.5f, 2, 1.5f) : Vec3(1);
        EXPECT_EQ(copy->local_scale(), want);
        EXPECT_EQ(copy->position(), Vec3(0, 1, 0));
    }

    switch (c.removed) {
        case Removed::Never:
            EXPECT_TRUE(target_h);
            break;
        case Removed::AtOnce:
            EXPECT_FALSE(target_h);
            break;
        case Removed::After50: {
            ASSERT_TRUE(first_break);
            EXPECT_TRUE(target_h);
            // Counts from the break, not from the end of the passes: the target must stand at 49.9
            // s and be gone at 50.1 s. Watching goes on, so the samples also cover the whole
            // debris set, 14 s at the longest.
            run(*eng, *first_break + 49.9 - now(*eng), watch);
            EXPECT_TRUE(target_h) << "removed before 50 s";
            run(*eng, 0.2, watch);
            EXPECT_FALSE(target_h) << "still there 50 s after the first contact";
            break;
        }
    }
    if (c.dressed && target_h) {
        EXPECT_EQ(target_h->get_component<MeshRenderer>()->material.index,
                  eng->content().material_index("Burnt"));
    }

    // Only a house bursting starts a debris set, and only one: the first
    // emitter follows the drawn set from the first contact on.
    if (c.kind == &Walldestroy::WindowHouse && c.broken) {
        // NumberChoice stays 0 until a burst draws a set, so a value of at least 1 shows that the
        // burst happened.
        int n = static_cast<int>(debris->NumberChoice);
        ASSERT_GE(n, 1);
        ASSERT_LE(n, 4) << "seed draws the silent set; the timeline check would prove nothing";
        ASSERT_TRUE(first_break);
        for (const Sample& s : samples) {
            double into = s.t - *first_break;
            // Samples from before the break are left out, as are those within 0.06 s of the start
            // or of a rate change, where one frame decides which side is seen.
            if (into < 0 || near_step_change(n, into)) continue;
            ASSERT_FLOAT_EQ(s.rate, set_rate1(n, into)) << "at " << into << " s into set " << n;
        }
    } else {
        EXPECT_EQ(debris->NumberChoice, 0.0f);
        // The other kinds must never start the debris, so each frame's rate has to be 0, not just
        // the last.
        for (const Sample& s : samples) ASSERT_EQ(s.rate, 0.0f) << "at " << s.t;
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, WalldestroySweep, ::testing::ValuesIn(kSweeps),
                         [](const ::testing::TestParamInfo<SweepCase>& i) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "fuel station" becomes "fuel_station". The labels must
                             // stay different after the replacement.
                             std::string s = i.param.label;
                             for (char& ch : s)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return s;
                         });

// The two switches decide which parts of one shared scene are present. The time bounds count from
// arming, not from the start, and are not read when breaks is false.
struct ArmedCase {
    const char* label;
    bool high_zone;
    bool ground;
    bool breaks;
    double break_after_arming_min, break_after_arming_max;  // seconds
};

// Failures name the case.
[[maybe_unused]] void PrintTo(const ArmedCase& c, std::ostream* os) {
    *os << c.label;
}

// The object starts above the high zone; it lands about 2 s after passing it.
const ArmedCase kArmed[] = {
    {"lands_2s_after_arming", true, true, true, 1.9, 2.15},
    {"never_reaches_the_high_zone", false, true, false, 0, 0},
    {"never_lands", true, false, true, 6.0, 6.05},
};

class WalldestroyArmed : public ::testing::TestWithParam<ArmedCase> {};

TEST_P(WalldestroyArmed, BreaksOnLandingOrByTheFuseOnce) {
    const ArmedCase& c = GetParam();
    auto eng = testing_support::make_engine();
    ASSERT_TRUE(eng->load_scene_now("test_structures_armed"));
    // With the high zone off the object never arms; with the ground off it never lands, leaving
    // the fuse as the only way to break.
    eng->scene()->find("HighZone")->set_active(c.high_zone);
    eng->scene()->find("Ground")->set_active(c.ground);
    SceneObject* armed = eng->scene()->find("Armed");
    auto* wd = armed->get_component<Walldestroy>();
    ObjectHandle armed_h = armed->handle();

    std::optional<double> armed_at, broke_at;
    // 12 s lets the 6 s fuse run out even in the landing case, where the object has already
    // broken, so a second break would show in the count.
    run(*eng, 12.0, [&] {
        // The handle is tested before the component pointer is used, because the component goes
        // with its object.
        if (!armed_at && armed_h && wd->ARMEDspawn) armed_at = now(*eng);
        if (!broke_at && count_named(*eng, "WallPiece")) broke_at = now(*eng);
    });
    // Returns here because the times below would be empty and must not be read.
    if (!c.breaks) {
        EXPECT_FALSE(armed_at);
        EXPECT_EQ(count_named(*eng, "WallPiece"), 0u);
        EXPECT_TRUE(armed_h);
        return;
    }
    ASSERT_TRUE(armed_at && broke_at);
    EXPECT_GE(*broke_at - *armed_at, c.break_after_arming_min);
    EXPECT_LE(*broke_at - *armed_at, c.break_after_arming_max);
    EXPECT_EQ(count_named(*eng, "WallPiece"), 1u) << "the fuse broke it a second time";
    EXPECT_FALSE(armed_h);
    // The piece carries a scale of its own, not the plain 1 that most sweep kinds leave.
    EXPECT_EQ(first_named(*eng, "WallPiece")->local_scale(), Vec3(2, 3, 2));
}

INSTANTIATE_TEST_SUITE_P(Cases, WalldestroyArmed, ::testing::ValuesIn(kArmed),
                         [](const ::testing::TestParamInfo<ArmedCase>& i) {
                             return std::string(i.param.label);
                         });

// One flag on the same falling part per row. The sparks field switches the expectation from a
// break on landing to sparks, a burnt van and a delayed removal.
struct LandingCase {
    const char* label;
    bool Walldestroy::*kind;
    int walls;
    int popups;
    bool sparks;
};

// Failures name the case.
[[maybe_unused]] void PrintTo(const LandingCase& c, std::ostream* os) {
    *os << c.label;
}

const LandingCase kLandings[] = {
    {"roof_tile", &Walldestroy::Rooftile, 1, 1, false},
    {"silo_part", &Walldestroy::SiloSub, 1, 0, false},
    {"sparking_part", &Walldestroy::Sparks, 0, 0, true},
};

class WalldestroyLanding : public ::testing::TestWithParam<LandingCase> {};

TEST_P(WalldestroyLanding, LandingBreaksOrSparks) {
    const LandingCase& c = GetParam();
    auto eng = testing_support::make_engine();
    ASSERT_TRUE(eng->load_scene_now("test_structures_landing"));
    SceneObject* part = eng->scene()->find("Part");
    part->get_component<Walldestroy>()->*c.kind = true;
    ObjectHandle part_h = part->handle();
    SceneObject* van = eng->scene()->find("Van");
    // Looked up before the run, so the later check reads the object that was in the scene from the
    // start.
    SceneObject* sparks = first_named(*eng, "SparksFx");
    std::optional<double> landed;
    run(*eng, 3.0, [&] {
        // Landing is judged by height, since the test gets no contact event. The handle comes
        // first because a breaking part can vanish in the frame it touches.
        if (!landed && part_h && part_h->position().y < 0.6f) landed = now(*eng);
        // The part has to last until 0.9 s and be gone after 1.15 s. The slack around 1 s allows
        // for the height test and the frame step not matching the contact exactly.
        if (c.sparks && landed && now(*eng) < *landed + 0.9) {
            ASSERT_TRUE(part_h) << "gone before 1 s";
        }
        if (c.sparks && landed && now(*eng) > *landed + 1.15) {
            ASSERT_FALSE(part_h) << "still there 1 s after touching the ground";
        }
    });
    // Either sign of a landing will do: a part removed on contact may never be seen below 0.6.
    ASSERT_TRUE(landed || !part_h);
    EXPECT_FALSE(part_h);
    EXPECT_EQ(count_named(*eng, "WallPiece"), std::size_t(c.walls));
    EXPECT_EQ(count_named(*eng, "PopUp"), std::size_t(c.popups));
    EXPECT_EQ(sparks->active_self(), c.sparks);
    EXPECT_EQ(van->get_component<MeshRenderer>()->material.index,
              eng->content().material_index(c.sparks ? "Burnt" : "Metal"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, WalldestroyLanding, ::testing::ValuesIn(kLandings),
                         [](const ::testing::TestParamInfo<LandingCase>& i) {
                             return std::string(i.param.label);
                         });

TEST(Walldestroy, AircraftTouchingTheGroundBreaksWhereItsBodyWas) {
    auto eng = testing_support::make_engine();
    ASSERT_TRUE(eng->load_scene_now("test_structures_aircraft"));
    ObjectHandle jet = eng->scene()->find("Jet")->handle();
    ObjectHandle body = eng->scene()->find("Jet")->child("Body")->handle();
    // Place and turn are copied now because the body is removed together with the jet.
    Vec3 body_at = body->position();
    Quat body_turn = body->rotation();
    // The body reaches across both ground slabs: two contacts in one step.
    run(*eng, 2.0);
    EXPECT_FALSE(jet);
    EXPECT_FALSE(body);
    ASSERT_EQ(count_named(*eng, "WallPiece"), 1u);
    EXPECT_EQ(count_named(*eng, "PopUp"), 0u);
    SceneObject* copy = first_named(*eng, "WallPiece");
    // Only x and z are compared with the starting place; the height changes as the jet comes down.
    EXPECT_NEAR(copy->position().x, body_at.x, 1e-4);
    EXPECT_NEAR(copy->position().z, body_at.z, 1e-4);
    EXPECT_LT(copy->position().y, 1.0f);  // where the body met the ground
    // The absolute value is needed because opposite quaternions describe the same turn; 1 means
    // that the two rotations agree.
    EXPECT_NEAR(std::abs(glm::dot(copy->rotation(), body_turn)), 1.0f, 1e-4);
}

TEST(Walldestroy, TurbinePartTornLooseFallsGainsWeightAndBreaksOnGen1) {
    auto eng = testing_support::make_engine();
    ASSERT_TRUE(eng->load_scene_now("test_structures_turbine"));
    SceneObject* blade = eng->scene()->find("Blade");
    ObjectHandle blade_h = blade->handle();
    auto* body = blade->get_component<RigidBody>();
    std::optional<double> released_at;
    drive(*eng, eng->scene()->find("Volume")->handle(), {-4, 10, 0}, {0, 10, 0}, 0.5, [&] {
        // No longer being kinematic is the sign of release. The handle guards the raw body pointer
        // should the blade already be gone.
        if (!released_at && blade_h && !body->is_kinematic) released_at = now(*eng);
    });
    ASSERT_TRUE(released_at) << "the destruction volume never released the blade";
    EXPECT_EQ(blade->parent(), nullptr);
    EXPECT_TRUE(body->use_gravity);
    // Mass is read about 0.1 s after the release and again 0.2 s later, so the gain from 1 to 4
    // must fall in between. If the drive has already gone past the first moment, the duration is
    // negative and run steps no frame.
    run(*eng, *released_at + 0.1 - now(*eng));
    EXPECT_FLOAT_EQ(body->get_mass(), 1.0f);
    run(*eng, 0.2);
    EXPECT_FLOAT_EQ(body->get_mass(), 4.0f);
    EXPECT_LT(blade->position().y, 9.9f) << "the blade does not fall";
    // Still whole in mid-air, so the single piece counted after the next 2 s comes from the fall's
    // end and not from the volume.
    EXPECT_EQ(count_named(*eng, "WallPiece"), 0u);
    run(*eng, 2.0);
    EXPECT_FALSE(blade_h);
    EXPECT_EQ(count_named(*eng, "WallPiece"), 1u);
}

TEST(Walldestroy, MissileCatcherRemovesEveryMissileAndNothingElse) {
    auto eng = testing_support::make_engine();
    ASSERT_TRUE(eng->load_scene_now("test_structures_catcher"));
    ObjectHandle scud1 = eng->scene()->find("Scud1")->handle();
    ObjectHandle scud2 = eng->scene()->find("Scud2")->handle();
    ObjectHandle rock = eng->scene()->find("Rock")->handle();
    run(*eng, 2.0);
    EXPECT_FALSE(scud1);
    EXPECT_FALSE(scud2);
    // The rock shows that the catcher is selective, and the last check that it survives its own
    // catches.
    EXPECT_TRUE(rock);
    EXPECT_TRUE(eng->scene()->find("Catcher"));
}

TEST(Walldestroy, File1BreaksAnyBreakableIntoWall) {
    auto eng = testing_support::make_engine();
    ASSERT_TRUE(eng->load_scene_now("test_structures_file1"));
    std::vector<ObjectHandle> targets;
    // Different kinds on purpose: each must leave a "WallPiece", even the house, whose sweep
    // leaves a "BrokenHouse" instead.
    for (const char* n : {"House", "Tree", "Plain"})
        targets.push_back(eng->scene()->find(n)->handle());
    run(*eng, 2.0);
    for (const ObjectHandle& t : targets) EXPECT_FALSE(t);
    // Three pieces for three targets means that each broke exactly once.
    EXPECT_EQ(count_named(*eng, "WallPiece"), 3u);
    EXPECT_EQ(count_named(*eng, "BrokenHouse"), 0u);
    EXPECT_EQ(count_named(*eng, "PopUp"), 1u);  // only the one with pop-ups on
}

}  // namespace
