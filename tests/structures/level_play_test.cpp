// Behaviours the shipped levels put in the player's way, as content/ ships
// them: a farm chimney brought down plays its ruin's collapse; the rotating
// view's turn buttons turn it; LEVEL10's health crates mend the jet, a Scud
// breaks the parked helicopters and the net takes it out, an air attack
// scorches the fuel tank; LEVEL8's sea swallows falling turbine parts with a
// splash; a gas bottle carried up into the vortex blows up where it lands;
// a transformer's bushing torn loose arcs where it lands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "effects/fanrotate.h"
#include "mission/countdown.h"
#include "platform/content/content.h"
#include "platform/physics/physics_components.h"
#include "platform/render/render_components.h"
#include "player/heathbar.h"
#include "player/units_support.h"
#include "structures/structures_support.h"
#include "support/test_engine.h"

using namespace engine;
using namespace structures_test;

namespace {

// The destruction volume alone, to sweep through one copy of a template.
const char* const kSweepScene = R"({"objects": [
  {"name": "Volume", "tag": "EXPLODE", "position": [-20, 0, 0],
   "components": [{"type": "RigidBody", "is_kinematic": true, "use_gravity": false},
                  {"type": "CapsuleCollider", "is_trigger": true, "radius": 6.5, "height": 36,
                   "center": [0, 16, 0]}]}]})";

SceneObject* child_of(SceneObject* parent, const std::string& name) {
    for (SceneObject* c : parent->children())
        if (c->name() == name) return c;
    return nullptr;
}

TEST(LevelPlay, AFarmChimneyComesDownAndItsRuinCollapsesOnTime) {
    Countdown::reset_all();
    auto eng = testing_support::make_engine(5);
    ASSERT_TRUE(testing_support::load_inline_scene(*eng, "test_level_play", kSweepScene));
    ContentErrors errors;
    ObjectHandle stack = eng->scene()
                             ->instantiate(*eng->content().template_def("FarmChimney", errors),
                                           Vec3(0), Quat(1, 0, 0, 0))
                             ->handle();
    ObjectHandle volume = eng->scene()->find("Volume")->handle();
    SceneObject* ruin = nullptr;
    double broke = 0;
    drive(*eng, volume, Vec3(-20, 0, 0), Vec3(0, 0, 0), 1.0, [&] {
        if (!ruin && (ruin = first_named(*eng, "RuinFarmChimney"))) broke = now(*eng);
    });
    ASSERT_FALSE(stack) << "the chimney still stands";
    ASSERT_NE(ruin, nullptr);
    ObjectHandle ruin_h = ruin->handle();
    SceneObject* rope = child_of(ruin, "Rope0");
    ASSERT_NE(rope, nullptr);
    ObjectHandle rope_h = rope->handle();
    EXPECT_TRUE(child_of(ruin, "Sparks")->active_self());
    EXPECT_TRUE(child_of(ruin, "Rebar")->active_self());
    EXPECT_TRUE(rope->get_component<RigidBody>()->is_kinematic) << "the cables hang";
    run(*eng, broke + 0.6 - now(*eng));
    EXPECT_FALSE(rope->get_component<RigidBody>()->is_kinematic) << "the cables drop";
    // By 2.5 s the cables have gone, the smoke is let go, the last sparks fall.
    run(*eng, broke + 2.6 - now(*eng));
    ASSERT_TRUE(ruin_h);
    EXPECT_FALSE(rope_h) << "the cables are cleared";
    EXPECT_TRUE(child_of(ruin_h.get(), "Sparks2")->active_self());
    EXPECT_EQ(child_of(ruin_h.get(), "Smoke"), nullptr) << "the smoke is detached";
    EXPECT_GT(Countdown::Damagescore, 0.0f);
}

// The yaw of `o` about world up, in degrees.
float yaw_of(SceneObject* o) {
    const Vec3 f = o->rotation() * Vec3(0, 0, 1);
    return glm::degrees(std::atan2(f.x, f.z));
}

TEST(LevelPlay, TheTurnButtonsShowWithTheRotatingViewAndTurnIt) {
    auto eng = testing_support::make_engine(5);
    ASSERT_TRUE(eng->load_scene_now("LEVEL1"));
    structures_test::run(*eng, 1.2);
    SceneObject* left = first_named(*eng, "TurnLeftButton");
    SceneObject* pivot = first_named(*eng, "RotateView");
    ASSERT_TRUE(left && pivot);
    EXPECT_FALSE(left->active_in_scene()) << "hidden in the top view";
    units_test::press_button(*eng, "RotateViewButton");
    ASSERT_TRUE(left->active_in_scene());
    auto* spin = pivot->get_component<Fanrotate>();
    const float turning = spin->turnspeed;
    EXPECT_GT(turning, 0.0f);
    struct Case {
        const char* button;
        float rate;  // degrees a second about up
    };
    for (const Case& c : {Case{"TurnLeftButton", -0.9f}, Case{"TurnRightButton", 0.9f}}) {
        SCOPED_TRACE(c.button);
        units_test::press_button(*eng, c.button);
        EXPECT_FLOAT_EQ(spin->turnspeed, c.rate);
        const float before = yaw_of(pivot);
        structures_test::run(*eng, 2.0);
        EXPECT_NEAR(yaw_of(pivot) - before, c.rate * 2.0f, 0.1f) << "the view turns at its rate";
    }
    units_test::press_button(*eng, "TopViewButton");
    EXPECT_FALSE(left->active_in_scene());
}

struct Level10 : ::testing::Test {
    std::unique_ptr<Engine> eng = testing_support::make_engine(5);
    void SetUp() override {
        Countdown::reset_all();
        ASSERT_TRUE(eng->load_scene_now("LEVEL10"));
        structures_test::run(*eng, 0.5);
    }
    SceneObject* spawn(const char* kind, Vec3 at, float yaw = 0) {
        ContentErrors errors;
        return eng->scene()->instantiate(*eng->content().template_def(kind, errors), at,
                                         angle_axis(yaw, Vec3(0, 1, 0)));
    }
};

// Each of the jet's colliders that meets the crate (its hit volume and its
// hull) is a contact of its own, each worth 10.
TEST_F(Level10, AHealthCrateMendsTheJetEachTimeItFliesThrough) {
    SceneObject* jet = first_named(*eng, "Jet");
    SceneObject* crate = first_named(*eng, "HealthCrate");
    ASSERT_TRUE(jet && crate);
    Heathbar::curHealth = 40;
    const Vec3 stand = jet->position();
    for (int pass = 1; pass <= 2; ++pass) {
        jet->set_position(crate->position());
        structures_test::run(*eng, 0.1);
        EXPECT_EQ(Heathbar::curHealth, 40 + 20 * pass) << "pass " << pass;
        jet->set_position(stand);
        structures_test::run(*eng, 0.1);
    }
}

TEST_F(Level10, AScudBreaksTheParkedHelicoptersAndTheNetTakesItOut) {
    ASSERT_EQ(count_named(*eng, "Helicopter") + count_named(*eng, "Helicopter (1)"), 2u);
    SceneObject* pad = first_named(*eng, "Helicopter");
    // Launched east of the pad, flying west along its row as the level's do.
    ObjectHandle scud =
        spawn("Scud", Vec3(pad->position().x + 40, pad->position().y, pad->position().z), 180)
            ->handle();
    structures_test::run(*eng, 3.0);
    EXPECT_EQ(count_named(*eng, "Helicopter") + count_named(*eng, "Helicopter (1)"), 0u);
    EXPECT_EQ(count_named(*eng, "BrokenHelicopter"), 2u);
    ASSERT_TRUE(scud) << "a Scud flies on through what it breaks";
    SceneObject* net = first_named(*eng, "ScudNet");
    ASSERT_NE(net, nullptr);
    double gone = 0;
    structures_test::run(*eng, 20.0, [&] {
        if (!scud && gone == 0) gone = now(*eng);
    });
    EXPECT_GT(gone, 0.0) << "the net never took it";
    EXPECT_LT(gone, 30.0) << "it flew out its 50 s instead";
}

TEST_F(Level10, AnAirAttackScorchesTheFuelTankItStrikes) {
    SceneObject* tank = nullptr;
    for (SceneObject* o : eng->scene()->all_objects())
        if (o->name() == "Tank" && o->parent() && o->parent()->name() == "FuelTank") tank = o;
    ASSERT_NE(tank, nullptr);
    const int burnt = eng->content().material_index("Burnt");
    EXPECT_NE(tank->get_component<MeshRenderer>()->material.index, burnt);
    spawn("StrikeBomb", tank->position() + Vec3(0, 8, 0));
    structures_test::run(*eng, 2.0);
    EXPECT_EQ(tank->get_component<MeshRenderer>()->material.index, burnt);
}

TEST_F(Level10, TheAirAttacksBlastBlowsUpThePeopleItReaches) {
    structures_test::run(*eng, 3.0);  // people take contacts from 3 s on
    SceneObject* soldier = first_named(*eng, "Soldier");
    ASSERT_NE(soldier, nullptr);
    ObjectHandle s = soldier->handle();
    const std::size_t effects = count_named(*eng, "PersonBlast");
    spawn("StrikeBlast", soldier->position());
    structures_test::run(*eng, 0.2);
    EXPECT_FALSE(s);
    // The soldiers of its file beside it go with it, each in a blast of its own.
    EXPECT_GT(count_named(*eng, "PersonBlast"), effects);
}

TEST(LevelPlay, LEVEL8sSeaSwallowsAFallingTurbinePartWithASplash) {
    Countdown::reset_all();
    auto eng = testing_support::make_engine(5);
    ASSERT_TRUE(eng->load_scene_now("LEVEL8"));
    eng->frame();
    // Out over the open water kept clear for the liner.
    ContentErrors errors;
    SceneObject* wreck =
        eng->scene()->instantiate(*eng->content().template_def("BrokenWindturbine", errors),
                                  Vec3(170, 0, 260), Quat(1, 0, 0, 0));
    ObjectHandle nacelle = child_of(wreck, "Nacelle")->handle();
    std::size_t splashes = 0;
    double splashed = 0;
    ObjectHandle flotsam;
    float flotsam_top = 0, flotsam_low = 0;
    structures_test::run(*eng, 8.0, [&] {
        const std::size_t n = count_named(*eng, "SeaSplash") + count_named(*eng, "SeaSplashFoam");
        if (n > splashes && splashed == 0) {
            splashed = now(*eng);
            SceneObject* f = first_named(*eng, "Flotsam");
            if (f) {
                flotsam = f->handle();
                flotsam_top = flotsam_low = f->position().y;
            }
        }
        splashes = std::max(splashes, n);
        if (flotsam) flotsam_low = std::min(flotsam_low, flotsam->position().y);
    });
    EXPECT_FALSE(nacelle) << "the nacelle went under";
    EXPECT_GT(splashes, 0u);
    ASSERT_GT(splashed, 0.0);
    EXPECT_LT(flotsam_low, flotsam_top) << "the flotsam sinks";
    EXPECT_FALSE(flotsam) << "gone at the sea's solid body, long before its 12 s";
}

// The ground, the vortex's high zone above it, and the destruction volume.
const char* const kVortexScene = R"({"objects": [
  {"name": "Ground", "tag": "Ground", "position": [0, -0.5, 0],
   "components": [{"type": "BoxCollider", "size": [200, 1, 200]}]},
  {"name": "High", "tag": "high", "position": [0, 25, 0],
   "components": [{"type": "BoxCollider", "is_trigger": true, "size": [10, 4, 10]}]},
  {"name": "Volume", "tag": "EXPLODE", "position": [-20, 0, 0],
   "components": [{"type": "RigidBody", "is_kinematic": true, "use_gravity": false},
                  {"type": "CapsuleCollider", "is_trigger": true, "radius": 6.5, "height": 36,
                   "center": [0, 16, 0]}]}]})";

struct ArmedCase {
    const char* name;
    bool lifted;         // carried up through the high zone
    std::size_t blasts;  // gas blasts within 8 s
};

class ArmedBottle : public ::testing::TestWithParam<ArmedCase> {};

TEST_P(ArmedBottle, GoesOffOnlyAfterTheHighZone) {
    const ArmedCase& c = GetParam();
    auto eng = testing_support::make_engine(5);
    ASSERT_TRUE(testing_support::load_inline_scene(*eng, "test_level_play", kVortexScene));
    ContentErrors errors;
    SceneObject* bottle = eng->scene()->instantiate(
        *eng->content().template_def("GasBottle", errors), Vec3(30, 0, 0), Quat(1, 0, 0, 0));
    ObjectHandle h = bottle->handle();
    structures_test::run(*eng, 1.0);
    // Up into the high zone (or as high beside it) and let fall.
    bottle->set_position(Vec3(c.lifted ? 0 : 30, 25, 0));
    std::size_t blasts = 0;
    structures_test::run(*eng, 8.0,
                         [&] { blasts = std::max(blasts, count_named(*eng, "GasBlast")); });
    EXPECT_EQ(blasts, c.blasts);
    EXPECT_EQ(bool(h), c.blasts == 0);
}

INSTANTIATE_TEST_SUITE_P(Levels, ArmedBottle,
                         ::testing::Values(ArmedCase{"LiftedItBlowsUpWhereItLands", true, 1},
                                           ArmedCase{"DroppedBesideItNeverGoesOff", false, 0}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(LevelPlay, ASubstationsBushingTornLooseArcsWhereItLandsAndGoes) {
    auto eng = testing_support::make_engine(5);
    ASSERT_TRUE(testing_support::load_inline_scene(*eng, "test_level_play", kVortexScene));
    ContentErrors errors;
    SceneObject* stand = eng->scene()->instantiate(
        *eng->content().template_def("SparkingBushing", errors), Vec3(0, 2.6, 0), Quat(1, 0, 0, 0));
    SceneObject* bushing = child_of(stand, "Bushing");
    ASSERT_NE(bushing, nullptr);
    ObjectHandle b = bushing->handle();
    SceneObject* sparks = child_of(bushing, "ArcSparks");
    ASSERT_NE(sparks, nullptr);
    ObjectHandle volume = eng->scene()->find("Volume")->handle();
    drive(*eng, volume, Vec3(-20, 0, 0), Vec3(-5, 0, 0), 0.5);
    ASSERT_TRUE(b);
    EXPECT_EQ(bushing->parent(), nullptr) << "torn loose";
    EXPECT_FALSE(sparks->active_self()) << "no arcs before it lands";
    bool arced = false;
    structures_test::run(*eng, 4.0, [&] {
        if (b && !arced && sparks->active_self()) {
            arced = true;
            EXPECT_EQ(bushing->get_component<MeshRenderer>()->material.index,
                      eng->content().material_index("Burnt"));
        }
    });
    EXPECT_TRUE(arced);
    EXPECT_FALSE(b) << "gone a second after it landed";
}

}  // namespace
