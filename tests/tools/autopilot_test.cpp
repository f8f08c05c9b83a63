// Each level can be won as a player would win it: the autopilot, steering
// only through the on-screen controls, meets the goals within the level's
// clock; the level stores its number under "Levelunlock", returns to
// "MenuTA", and the menu then lights the next level's button. LEVEL12, the
// free roam without goals, ends when its clock runs out.
#include "tools/autopilot.h"

#include <gtest/gtest.h>

#include <ostream>

#include "menus/menu_control.h"
#include "mission/countdown.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "platform/ui/ui.h"
#include "support/test_engine.h"

namespace {

struct LevelRun {
    int level;
    double clock;  // the countdown it must beat; 0 for the counting-up level
};

// Failures name the case.
[[maybe_unused]] void PrintTo(const LevelRun& c, std::ostream* os) {
    *os << "LEVEL" << c.level << " (clock " << c.clock << " s)";
}

// The menu's button of level k (1 … 12).
engine::ObjectHandle button_of(const MenuControl& m, int k) {
    const engine::ObjectHandle* buttons[12] = {&m.EF21, &m.EF22, &m.EF23, &m.EF24,
                                               &m.EF31, &m.EF32, &m.EF33, &m.EF41,
                                               &m.EF42, &m.EF43, &m.EF51, &m.EF52};
    return *buttons[k - 1];
}

bool lit(engine::SceneObject* o) {
    auto* b = o ? o->get_component<engine::Button>() : nullptr;
    return b && b->enabled();
}

}  // namespace

class AutopilotLevel : public ::testing::TestWithParam<LevelRun> {};

TEST_P(AutopilotLevel, WinsWithinTheClockAndUnlocksTheNextLevel) {
    const LevelRun& run = GetParam();
    Countdown::reset_all();
    auto e = testing_support::make_engine(7);
    // The player has completed the levels before this one.
    e->prefs().set_int("Levelunlock", run.level - 1);
    const std::string scene = "LEVEL" + std::to_string(run.level);
    ASSERT_TRUE(e->load_scene_now(scene));

    tools::Autopilot pilot(*e);
    // The level closes 8 s after the goals are met; a counting-up level may run to 900 s.
    const tools::AutopilotReport r = pilot.run((run.clock > 0 ? run.clock : 900.0) + 10.0);

    EXPECT_EQ(r.level, scene);
    EXPECT_DOUBLE_EQ(r.level_clock, run.clock);
    ASSERT_TRUE(r.goals_met) << scene << " not won in " << r.game_time << " s";
    if (run.clock > 0) {
        EXPECT_LT(r.goals_time, run.clock);
    }
    EXPECT_EQ(r.next_scene, "MenuTA");
    EXPECT_EQ(r.levelunlock, run.level);
    EXPECT_EQ(e->prefs().get_int("Levelunlock"), run.level);
    EXPECT_GT(r.peak_bodies, 0u);

    // The menu lights its buttons before its first frame.
    e->frame();
    engine::SceneObject* menu = e->scene()->find("MenuControl");
    ASSERT_NE(menu, nullptr);
    auto* control = menu->get_component<MenuControl>();
    ASSERT_NE(control, nullptr);
    // The next level's button comes on, when that level is built; levels not
    // built yet stay locked.
    for (int k = 1; k <= 12; ++k) {
        const bool built = e->content().has_scene("LEVEL" + std::to_string(k));
        EXPECT_EQ(lit(button_of(*control, k).get()), built && k <= run.level + 1)
            << "button of level " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Autopilot, AutopilotLevel,
                         ::testing::Values(LevelRun{1, 120}, LevelRun{2, 0}, LevelRun{3, 150},
                                           LevelRun{4, 180}, LevelRun{5, 180}, LevelRun{6, 200},
                                           LevelRun{7, 200}, LevelRun{8, 200}, LevelRun{9, 240},
                                           LevelRun{10, 200}, LevelRun{11, 300}),
                         [](const ::testing::TestParamInfo<LevelRun>& i) {
                             return "LEVEL" + std::to_string(i.param.level);
                         });

// The free roam: the autopilot roams from breakable to breakable, the clock
// runs out and time-up returns to "MenuTA" half a second later; progress is
// left as it was, and the menu keeps all twelve buttons lit.
TEST(AutopilotFreeRoam, LEVEL12EndsByTimeUp) {
    Countdown::reset_all();
    auto e = testing_support::make_engine(7);
    e->prefs().set_int("Levelunlock", 11);
    ASSERT_TRUE(e->load_scene_now("LEVEL12"));

    tools::Autopilot pilot(*e);
    const tools::AutopilotReport r = pilot.run(300.0 + 10.0);

    EXPECT_EQ(r.level, "LEVEL12");
    EXPECT_DOUBLE_EQ(r.level_clock, 300.0);
    EXPECT_FALSE(r.goals_met);
    EXPECT_EQ(r.next_scene, "MenuTA");
    EXPECT_GE(r.game_time, 300.0);
    EXPECT_LT(r.game_time, 301.0);
    EXPECT_EQ(e->prefs().get_int("Levelunlock"), 11);
    // It roamed: the towns took damage on the way.
    EXPECT_GT(Countdown::House, 0.0f);

    e->frame();
    engine::SceneObject* menu = e->scene()->find("MenuControl");
    ASSERT_NE(menu, nullptr);
    auto* control = menu->get_component<MenuControl>();
    ASSERT_NE(control, nullptr);
    for (int k = 1; k <= 12; ++k)
        EXPECT_TRUE(lit(button_of(*control, k).get())) << "button of level " << k;
}
