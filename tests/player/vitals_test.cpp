// The unit's vitals through a real scene: shots brought into its hit volume,
// the periodic update 8 s in and every 1.2 s after, the damage states, the
// fuel alarm, the loss once, and the HUD bars that follow the store.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "effects/fanrotate.h"
#include "platform/audio.h"
#include "platform/content/content.h"
#include "platform/physics/physics_components.h"
#include "platform/ui/ui.h"
#include "player/heathbar.h"
#include "support/test_engine.h"
#include "units_support.h"

using namespace engine;
using testing_support::make_engine;

namespace {

// Each test gets its own engine with the scene loaded and the unit started, at about game time 0.
// Health, armour and fuel are static members of Heathbar and outlive the engine, so a test relies
// on the unit's set-up to reset them. The helpers drive time by frames and recognise a periodic
// update by its write to the store.
class Vitals : public ::testing::Test {
  protected:
    std::unique_ptr<Engine> eng = make_engine();
    Heathbar* hb = nullptr;
    std::vector<std::pair<double, std::string>> writes;  // (time, key) of each store write

    void SetUp() override { load(); }
    void load() {
        // The hook goes in before the scene loads, so the set-up's own writes are recorded too and
        // the first entry for a key is the one from set-up.
        eng->prefs().on_write = [this](const std::string& key, const std::string&) {
            writes.emplace_back(eng->clock().game_time, key);
        };
        ASSERT_TRUE(eng->load_scene_now("test_units_vitals"));
        hb = unit().get_component<Heathbar>();
        eng->frame();
        eng->frame();
        // The tests change Heathbar's values directly, so set-up must be over by now or it would
        // overwrite them.
        ASSERT_TRUE(hb->started());
    }
    // Unlike named(), this dereferences the result at once, so the scene must still hold an object
    // called "Unit".
    SceneObject& unit() { return *eng->scene()->find("Unit"); }
    SceneObject* named(const std::string& name) { return units_test::named(*eng, name); }
    bool on(const std::string& name) { return named(name)->active_self(); }
    // Runs until `t` seconds of game time have passed since the scene loaded.
    void run_to(double t) {
        while (eng->clock().game_time < t) eng->frame();
    }
    // A shot tagged `tag` enters the hit volume and leaves again.
    void hit(const std::string& tag) {
        // The shot appears at the unit's own position, so the two overlap from the start. The tag
        // is set before the physics step because the contact found in that step is judged by it. A
        // failed assertion here returns from hit() only, and the calling test carries on.
        ContentErrors errors;
        const ObjectDef* def = eng->content().template_def("test_units_shot", errors);
        ASSERT_NE(def, nullptr);
        SceneObject* shot = eng->scene()->instantiate(*def, unit().position(), identity_rotation());
        shot->set_tag(tag);
        units_test::steps(*eng);
        eng->scene()->remove(*shot);
        eng->frame();
    }
    float bar_width(const std::string& bar) {
        return named(bar)->get_component<ScreenRect>()->size.x;
    }
    // Runs until the next periodic update has written the bars.
    void next_update() {
        // Relies on each update writing "playerfuel" exactly once. The write from set-up is
        // already in the count, so the first call after loading runs to the update at 8 s and each
        // later call covers about 1.2 s.
        const std::size_t before = times_of("playerfuel").size();
        while (times_of("playerfuel").size() == before) eng->frame();
    }
    std::vector<double> times_of(const std::string& key) {
        std::vector<double> out;
        for (auto& [t, k] : writes)
            if (k == key) out.push_back(t);
        return out;
    }
};

// Stands outside the fixture because the leftovers have to be in place before the scene loads, and
// the fixture has already loaded it when a test body begins.
TEST(VitalsSetUp, ResetsTheSharedValuesAndStoresFullBars) {
    auto e = make_engine();
    // What a previous play left: a wrecked unit, short bars in the store.
    Heathbar::curHealth = 3;
    Heathbar::curArmor = -7;
    Heathbar::curfuel = 2;
    e->prefs().set_float("playerhealth", 12);
    e->prefs().set_float("playerfuel", -4);
    ASSERT_TRUE(e->load_scene_now("test_units_vitals"));
    e->frame();
    e->frame();
    EXPECT_EQ(Heathbar::curHealth, 100);
    EXPECT_EQ(Heathbar::curArmor, 100);
    EXPECT_EQ(Heathbar::curfuel, 150);
    for (const char* key : {"playerhealth", "playerarmor", "playerfuel"})
        EXPECT_FLOAT_EQ(e->prefs().get_float(key), Heathbar::kFullBar) << key;
    for (const char* name : {"Dam1", "Dam2", "Dam3", "Dam4", "Dam5", "FuelAlarm"}) {
        SceneObject* o = units_test::named(*e, name);
        ASSERT_NE(o, nullptr) << name;
        EXPECT_FALSE(o->active_self()) << name;
    }
}

TEST_F(Vitals, UpdatesFirstAtEightSecondsThenEvery1Point2) {
    run_to(7.1);
    // The checks at 7.1 s and 7.3 s bracket the cut at 7.2 s, which comes before the first
    // periodic update and writes no bar.
    EXPECT_EQ(Heathbar::curfuel, 150);
    run_to(7.3);
    EXPECT_EQ(Heathbar::curfuel, 120) << "cut to a full tank from 7.2 s on";
    run_to(12.5);
    const std::vector<double> t = times_of("playerfuel");
    ASSERT_EQ(t.size(), 5u) << "set-up, then 8.0, 9.2, 10.4, 11.6";
    // The timer runs on whole frames: each wait ends in the frame that takes it
    // below 0, the first counted from the set-up's frame.
    const double frame = 1.0 / 60;
    EXPECT_NEAR(t[1] - t[0], 8.0, 2 * frame);
    // Starts at 2 because t[0] is the set-up and t[1] - t[0] is the long first wait, checked
    // above.
    for (std::size_t i = 2; i < t.size(); ++i)
        EXPECT_NEAR(t[i] - t[i - 1], 1.2, frame + 1e-6) << "update " << i;
    // The tank is cut to 120 and four updates burn one each, which leaves 116. The stored bar is
    // that share of the full length: 116 / 120 * 94, about 90.87.
    EXPECT_EQ(Heathbar::curfuel, 116);
    EXPECT_NEAR(eng->prefs().get_float("playerfuel"), 116.0f / 120 * 94, 1e-4f);
    EXPECT_FLOAT_EQ(eng->prefs().get_float("playerhealth"), 94.0f);
}

// By 12 s four updates have run, which would leave 116 without the "extrafuel" key.
TEST(VitalsExtraFuel, KeepsTheTankFull) {
    auto e = make_engine();
    e->prefs().set_int("extrafuel", 1);
    ASSERT_TRUE(e->load_scene_now("test_units_vitals"));
    e->run_for(12);
    EXPECT_EQ(Heathbar::curfuel, 120);
}

// ----------------------------------------------------------------- hits

struct HitCase {
    // Also becomes the test's name through the lambda at the end of the instantiation, so it must
    // be unique and hold only letters and digits.
    const char* name;
    std::vector<std::string> tags;   // shots during the first 8 s, in order
    int health_now, armour_now;      // right after them
    int health_after, armour_after;  // after the first update
    // The complete list: a damage state missing from it must stay hidden after the update.
    std::vector<std::string> damage_shown;
};

// gtest finds this overload by argument-dependent lookup when it prints a parameter; without it
// the struct would be shown as raw bytes.
[[maybe_unused]] void PrintTo(const HitCase& c, std::ostream* os) {
    *os << c.name;
}

class VitalsHits : public Vitals, public ::testing::WithParamInterface<HitCase> {};

// Armour takes a whole hit while it is above 0, with no spill into health: two ICBMBig shots give
// 100 - 70 - 70 = -40. Once armour is 0 or less, health pays. In NearlyLost three AAPlane shots
// leave health 25, Bullet and ICBMBig bring armour to exactly 0, and AAbullet then takes health to
// 20, one short of Dam5.
TEST_P(VitalsHits, ChangeTheValuesAtOnceAndTheLimitsAtTheUpdate) {
    const HitCase& c = GetParam();
    for (const std::string& tag : c.tags) hit(tag);
    // Keeps the shots well clear of the first update at 8 s, which would clamp the values before
    // they are compared.
    ASSERT_LT(eng->clock().game_time, 7.0);
    EXPECT_EQ(Heathbar::curHealth, c.health_now);
    EXPECT_EQ(Heathbar::curArmor, c.armour_now);
    for (const char* d : {"Dam1", "Dam2", "Dam3", "Dam4", "Dam5"})
        EXPECT_FALSE(on(d)) << d << " before the update";
    next_update();
    // The update clamps first and judges damage afterwards: health that went 75, then 105, ends at
    // 100 and shows no Dam2.
    EXPECT_EQ(Heathbar::curHealth, c.health_after);
    EXPECT_EQ(Heathbar::curArmor, c.armour_after);
    for (const char* d : {"Dam1", "Dam2", "Dam3", "Dam4", "Dam5"}) {
        const bool expect =
            std::find(c.damage_shown.begin(), c.damage_shown.end(), d) != c.damage_shown.end();
        EXPECT_EQ(on(d), expect) << d;
    }
}

// damage 30 ("Bullet", "Missile"), damagegun 5, ICBMdamage 40,
// ICBMdamagelarge 70, damageAAplane 25, Healthboost 10. Dam4 shows at armour
// 49, Dam1 at 9, Dam2 at health 89, Dam3 at 39, Dam5 at 19.
INSTANTIATE_TEST_SUITE_P(
    Tags, VitalsHits,
    ::testing::Values(
        HitCase{"Bullet", {"Bullet"}, 100, 70, 100, 70, {}},
        HitCase{"AAbullet", {"AAbullet"}, 100, 95, 100, 95, {}},
        HitCase{"AttackPlaneGoesStraightForHealth", {"AAPlane"}, 75, 100, 75, 100, {"Dam2"}},
        HitCase{"WeaponEffectAAplaneIsNoHit", {"AAplane"}, 100, 100, 100, 100, {}},
        HitCase{"Missile", {"Missile"}, 100, 70, 100, 70, {}},
        HitCase{"ICBMsmall", {"ICBMsmall"}, 100, 60, 100, 60, {}},
        HitCase{"ICBMBig", {"ICBMBig"}, 100, 30, 100, 30, {"Dam4"}},
        HitCase{"ArmourBelowZeroUntilTheUpdate",
                {"ICBMBig", "ICBMBig"},
                100,
                -40,
                100,
                0,
                {"Dam4", "Dam1"}},
        HitCase{"NoArmourLeftHitsHealth",
                {"ICBMBig", "ICBMBig", "Bullet"},
                70,
                -40,
                70,
                0,
                {"Dam4", "Dam1", "Dam2"}},
        HitCase{"HealthBoxAboveTheMaximumUntilTheUpdate",
                {"AAPlane", "Health", "Health", "Health"},
                105,
                100,
                100,
                100,
                {}},
        HitCase{
            "HeavyDamage", {"AAPlane", "AAPlane", "AAPlane"}, 25, 100, 25, 100, {"Dam2", "Dam3"}},
        HitCase{"NearlyLost",
                {"AAPlane", "AAPlane", "AAPlane", "Bullet", "ICBMBig", "AAbullet"},
                20,
                0,
                20,
                0,
                {"Dam4", "Dam1", "Dam2", "Dam3"}},
        HitCase{"OtherTagsDoNothing", {"Untagged", "EXPLODE", "Enemy"}, 100, 100, 100, 100, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Health falls to 75 and Dam2 shows. Two boxes would reach only 95; the third makes 105, which the
// update clamps to 100.
TEST_F(Vitals, DamageStatesStayWhenHealthIsMended) {
    hit("AAPlane");
    next_update();
    EXPECT_TRUE(on("Dam2"));
    hit("Health");
    hit("Health");
    hit("Health");
    next_update();
    EXPECT_EQ(Heathbar::curHealth, 100);
    EXPECT_TRUE(on("Dam2"));
}

// ------------------------------------------------------------- fuel alarm

TEST_F(Vitals, FuelAlarmComesOnBelow30GoesOffAbove30AndKeepsItsStateAt30) {
    next_update();
    // Fuel after each update (the update itself burns one) and the alarm then.
    const std::pair<int, bool> steps[] = {{31, false}, {30, false}, {29, true},
                                          {30, true},  {31, false}, {-5, true}};
    // The order matters, since 30 is tried once coming from 31 with the alarm off and once from 29
    // with it on.
    for (const auto& [fuel, alarm] : steps) {
        Heathbar::curfuel = fuel + 1;
        next_update();
        EXPECT_EQ(Heathbar::curfuel, fuel);
        EXPECT_EQ(on("FuelAlarm"), alarm) << "fuel " << fuel;
    }
    // Below 0 the bar length goes negative with it; the HUD draws no bar.
    EXPECT_NEAR(eng->prefs().get_float("playerfuel"), -5.0f / 120 * 94, 1e-4f);
    // The HUD reads the store every 0.2 s, so 0.25 s is sure to include a read of the negative
    // length.
    run_to(eng->clock().game_time + 0.25);
    EXPECT_FLOAT_EQ(bar_width("F"), 0.0f);
}

TEST_F(Vitals, AFuelMaximumOfZeroIsGuardedLikeTheOthers) {
    hb->maxfuel = 0;
    hb->maxHealth = 0;
    next_update();
    EXPECT_EQ(hb->maxfuel, 1);
    // The fuel is still cut to 120 although maxfuel is 0, and the update burns one. With the
    // maximum raised to 1 the length is 119 / 1 * 94.
    EXPECT_FLOAT_EQ(hb->fuelBarLength, 119.0f * 94);
    // Health is clamped to the maximum of 0 first, then the maximum becomes 1.
    EXPECT_EQ(Heathbar::curHealth, 0);
    EXPECT_EQ(hb->maxHealth, 1);
}

// ------------------------------------------------------------------ loss

TEST_F(Vitals, TheUnitIsLostOnceAtTheNextUpdate) {
    // Four hits of 25 take health straight to 0 and leave armour untouched.
    for (int i = 0; i < 4; ++i) hit("AAPlane");
    EXPECT_EQ(Heathbar::curHealth, 0);
    RigidBody* body = unit().get_component<RigidBody>();
    // Gives the unit a speed that can be recognised on the wreck, which takes it over.
    body->set_velocity({3, 0, 0});
    run_to(7.9);
    EXPECT_EQ(named("test_units_wreck"), nullptr) << "the loss waits for the update";
    next_update();
    SceneObject* wreck = named("test_units_wreck");
    ASSERT_NE(wreck, nullptr);
    // next_update() stops in the frame of the loss, so the 4 s wait for the crash sound is
    // measured from here.
    const double lost_at = eng->clock().game_time;
    EXPECT_NEAR(wreck->get_component<RigidBody>()->velocity().x, 3.0f, 1e-3f);
    EXPECT_TRUE(body->use_gravity);
    EXPECT_FALSE(body->is_kinematic);
    EXPECT_FALSE(body->freeze_position_y);
    EXPECT_FALSE(body->freeze_rotation_y);
    EXPECT_TRUE(unit().get_component<Fanrotate>()->enabled());
    EXPECT_TRUE(on("Cam1"));
    for (const char* o : {"Cam2", "Cam3", "Cam4", "Canvas1", "Canvas2"}) EXPECT_FALSE(on(o)) << o;

    // The cast depends on make_engine() giving the engine a RecordingAudio.
    auto& audio = static_cast<RecordingAudio&>(eng->audio());
    run_to(lost_at + 3.9);
    EXPECT_TRUE(audio.plays.empty());
    while (audio.plays.empty() && eng->clock().game_time < lost_at + 4.1) eng->frame();
    EXPECT_NEAR(eng->clock().game_time - lost_at, 4.0, 1.0 / 60 + 1e-6);
    ASSERT_EQ(audio.plays.size(), 1u);
    EXPECT_EQ(audio.plays[0].clip, "crash");
    EXPECT_FLOAT_EQ(audio.plays[0].volume, 1.0f);
    // Compared in the very frame the sound plays, because the unit keeps falling and would have
    // moved on a frame later.
    EXPECT_NEAR(glm::length(audio.plays[0].position - unit().position()), 0.0f, 1e-3f)
        << "where the falling unit is";

    // Updates go on, the loss does not come again, and the level goes on.
    const std::size_t writes_before = times_of("playerfuel").size();
    // Six seconds leave room for several more updates with health still at 0, each of which could
    // repeat the loss if it were not held to once.
    run_to(lost_at + 6);
    EXPECT_GT(times_of("playerfuel").size(), writes_before);
    int wrecks = 0;
    for (SceneObject* o : eng->scene()->all_objects()) wrecks += o->name() == "test_units_wreck";
    EXPECT_EQ(wrecks, 1);
    EXPECT_EQ(audio.plays.size(), 1u);
    EXPECT_EQ(eng->scene()->name(), "test_units_vitals");
}

TEST_F(Vitals, WithNoWreckTheRestOfTheLossStillRuns) {
    // Cleared before the update that finds the unit lost, so that the loss has no wreck to place.
    hb->PlaneCrash.clear();
    for (int i = 0; i < 4; ++i) hit("AAPlane");
    next_update();
    EXPECT_EQ(named("test_units_wreck"), nullptr);
    EXPECT_FALSE(hb->onoff6);
    EXPECT_TRUE(unit().get_component<Fanrotate>()->enabled());
    EXPECT_TRUE(on("Cam1"));
}

// ---------------------------------------------------------------- HUD bars

TEST_F(Vitals, HudBarsReadTheStoreASecondInThenFiveTimesASecond) {
    run_to(0.5);
    // The test writes the store itself; the unit's next write is not due until 8 s, so nothing
    // replaces these values meanwhile.
    eng->prefs().set_float("playerhealth", 50);
    eng->prefs().set_float("playerarmor", 30);
    run_to(0.95);
    EXPECT_FLOAT_EQ(bar_width("H"), 94.0f) << "not read before 1 s";
    run_to(1.05);
    EXPECT_FLOAT_EQ(bar_width("H"), 50.0f);
    EXPECT_FLOAT_EQ(bar_width("A"), 30.0f);
    EXPECT_FLOAT_EQ(named("H")->get_component<ScreenRect>()->size.y, 23.0f);
    eng->prefs().set_float("playerhealth", 40);
    // Reads fall at about 1.0 s and 1.2 s, so 1.15 s still shows the old width and 1.25 s the new
    // one.
    run_to(1.15);
    EXPECT_FLOAT_EQ(bar_width("H"), 50.0f) << "next read 0.2 s after the first";
    run_to(1.25);
    EXPECT_FLOAT_EQ(bar_width("H"), 40.0f);
}

}  // namespace
