// The breakables and places the levels are built from, as shipped in
// content/: each new kind scores its tally category when the destruction
// volume reaches it, a broken pylon's cut cables arc and die, debris that
// falls into LEVEL8's sea rests on the water and fades, and touching the
// live yard of LEVEL6's substation cuts the clock to two seconds.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "mission/countdown.h"
#include "platform/content/content.h"
#include "platform/render/render_components.h"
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

struct PieceCase {
    const char* kind;  // the template placed
    float* counter;    // the tally category its broken version adds to
};

[[maybe_unused]] void PrintTo(const PieceCase& c, std::ostream* os) {
    *os << c.kind;
}

class LevelPiece : public ::testing::TestWithParam<PieceCase> {};

TEST_P(LevelPiece, ScoresItsCategoryOnceWhenTheTornadoPasses) {
    const PieceCase& c = GetParam();
    Countdown::reset_all();
    auto eng = testing_support::make_engine(5);
    ASSERT_TRUE(testing_support::load_inline_scene(*eng, "test_level_piece", kSweepScene));
    ContentErrors errors;
    const ObjectDef* def = eng->content().template_def(c.kind, errors);
    ASSERT_NE(def, nullptr) << c.kind;
    ObjectHandle piece = eng->scene()->instantiate(*def, Vec3(0), Quat(1, 0, 0, 0))->handle();
    ObjectHandle volume = eng->scene()->find("Volume")->handle();
    // Through and back again: it breaks once.
    drive(*eng, volume, Vec3(-20, 0, 0), Vec3(20, 0, 0), 1.0);
    drive(*eng, volume, Vec3(20, 0, 0), Vec3(-20, 0, 0), 1.0);
    run(*eng, 0.5);
    EXPECT_FALSE(piece) << c.kind << " is still standing";
    EXPECT_FLOAT_EQ(*c.counter, 1.0f);
    EXPECT_GT(Countdown::Damagescore, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelPiece,
                         ::testing::Values(PieceCase{"SolarPanel", &Countdown::SolarPanel},
                                           PieceCase{"Pylon", &Countdown::PowerLine},
                                           PieceCase{"Transformer", &Countdown::PowerLine},
                                           PieceCase{"Truck", &Countdown::Truck},
                                           PieceCase{"Sheep", &Countdown::Sheep}),
                         [](const ::testing::TestParamInfo<PieceCase>& i) {
                             return std::string(i.param.kind);
                         });

TEST(LevelPieces, ABrokenPylonsArcsFlickerAndDie) {
    Countdown::reset_all();
    auto eng = testing_support::make_engine(5);
    ASSERT_TRUE(testing_support::load_inline_scene(*eng, "test_level_piece", kSweepScene));
    ContentErrors errors;
    eng->scene()->instantiate(*eng->content().template_def("BrokenPylon", errors), Vec3(0),
                              Quat(1, 0, 0, 0));
    SceneObject* broken = first_named(*eng, "BrokenPylon");
    ASSERT_NE(broken, nullptr);
    SceneObject* arcs = nullptr;
    SceneObject* dead = nullptr;
    for (SceneObject* o : eng->scene()->all_objects()) {
        if (o->name() == "Arcs" && o->parent() == broken) arcs = o;
        if (o->name() == "Dead" && o->parent() == broken) dead = o;
    }
    ASSERT_TRUE(arcs && dead);
    bool lit_seen = false;
    run(*eng, 2.0, [&] { lit_seen = lit_seen || arcs->active_self(); });
    // The longest flicker (0.4 s intervals) is over in 1.67 s: dark for good.
    EXPECT_TRUE(lit_seen);
    EXPECT_FALSE(arcs->active_self());
    EXPECT_TRUE(dead->active_self());
    EXPECT_FLOAT_EQ(Countdown::PowerLine, 1.0f);
}

TEST(LevelPieces, DebrisFallingIntoTheSeaRestsOnTheWaterAndFades) {
    Countdown::reset_all();
    auto eng = testing_support::make_engine(5);
    ASSERT_TRUE(eng->load_scene_now("LEVEL8"));
    eng->frame();
    // Out over the open water kept clear for the liner.
    ContentErrors errors;
    SceneObject* wreck =
        eng->scene()->instantiate(*eng->content().template_def("BrokenFishingBoat", errors),
                                  Vec3(170, 6, 260), Quat(1, 0, 0, 0));
    SceneObject* hull = nullptr;
    for (SceneObject* o : eng->scene()->all_objects())
        if (o->name() == "Hull" && o->parent() == wreck) hull = o;
    ASSERT_NE(hull, nullptr);
    const Color before = hull->get_component<MeshRenderer>()->color();
    run(*eng, 5.0);
    // It came down on the sea's solid body, not through to the sea bed, and
    // the sea surface started its fade (white, alpha falling).
    EXPECT_GT(hull->position().y, -0.5f);
    EXPECT_LT(hull->position().y, 3.0f);
    const Color after = hull->get_component<MeshRenderer>()->color();
    EXPECT_FLOAT_EQ(after.r, 1.0f);
    EXPECT_LT(after.a, before.a);
}

TEST(LevelPieces, TouchingTheSubstationsLiveYardCutsTheClock) {
    Countdown::reset_all();
    auto eng = testing_support::make_engine(5);
    ASSERT_TRUE(eng->load_scene_now("LEVEL6"));
    run(*eng, 1.0);
    SceneObject* live = eng->scene()->find("SubstationLive");
    SceneObject* tornado = eng->scene()->find("Tornado");
    auto* clock = eng->scene()->find("COUNTDOWNcontrol")->get_component<Countdown>();
    ASSERT_TRUE(live && tornado && clock);
    EXPECT_GT(clock->timeLeft, 190.0f);
    tornado->set_position(live->position());
    run(*eng, 0.2);
    EXPECT_LE(clock->timeLeft, 2.0f);
}

}  // namespace
