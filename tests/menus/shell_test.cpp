// Scene exits and the store reset: the back key in levels and on the results
// screen, DoneSinking, and DeleteAllPrefs keeping the store empty.
#include <gtest/gtest.h>

#include "menus/menus_test_support.h"
#include "platform/ui/ui.h"
#include "support/test_engine.h"

using menus_test::named;
using menus_test::press_back;

namespace {

// Checks how scenes are left and how stored progress is wiped, by watching the engine's load list,
// its load hook and the preference store. Each test loads a scene and runs a frame or more so that
// it has started, then presses a key or button and looks at what followed. Exits are judged by
// when the load happens as well as by its target. The wipe tests write keys again afterwards,
// which shows whether the wiping object is still at work.
TEST(ExitGame, BackKeyLoadsMenuTAInTheSameStep) {
    // Frames of two physics steps: a load asked for in the first step takes
    // effect before the second one runs.
    auto config = testing_support::test_config();
    config.fixed_frame_seconds = 0.04;
    engine::Engine e(config);
    ASSERT_TRUE(e.load_scene_now("test_menus_exit"));
    e.frame();
    std::uint64_t steps_at_load = 0;
    // Set after the first load, so it notes the step count only for the load that the back key
    // causes.
    e.on_scene_load = [&](const engine::SceneLoadEvent&) { steps_at_load = e.clock().steps; };
    const std::uint64_t before = e.clock().steps;
    press_back(e);
    e.frame();
    // Guards the check on the load step, which means something only if the frame really held two
    // steps.
    ASSERT_EQ(e.clock().steps, before + 2);
    EXPECT_EQ(e.scene()->name(), "MenuTA");
    EXPECT_EQ(steps_at_load, before + 1);
}

TEST(LevelShell, BackKeyLoadsMenuTAAfterATenthOfASecond) {
    auto e = testing_support::make_engine();
    ASSERT_TRUE(e->load_scene_now("ScoreScreen"));
    e->frame();
    press_back(*e);
    e->frame();
    const double pressed = e->clock().game_time;
    // The list already holds the load of ScoreScreen, so a new load shows as a longer list.
    const std::size_t loads = e->scene_loads().size();
    e->run_for(0.05);
    EXPECT_EQ(e->scene_loads().size(), loads) << "left too early";
    ASSERT_TRUE(e->run_until([&] { return e->scene_loads().size() > loads; }, 1.0));
    EXPECT_EQ(e->scene_loads().back().scene, "MenuTA");
    const double waited = e->scene_loads().back().time - pressed;
    EXPECT_GE(waited, 0.1 - 1e-6);
    // The load can come up to one frame after the delay ends, so the wait lies between 0.1 and
    // about 0.117 seconds.
    EXPECT_LT(waited, 0.1 + 1.0 / 60.0 + 1e-6);
}

TEST(LevelShell, DoneSinkingLoadsMenu) {
    auto e = testing_support::make_engine();
    ASSERT_TRUE(e->load_scene_now("ScoreScreen"));
    e->frame();
    EXPECT_TRUE(named(*e, "BackToMenu")->get_component<engine::Button>()->press());
    e->frame();
    EXPECT_EQ(e->scene()->name(), "Menu");
}

TEST(DeleteAllPrefs, ActiveObjectKeepsTheStoreEmpty) {
    auto e = testing_support::make_engine();
    e->prefs().set_int("Levelunlock", 5);
    ASSERT_TRUE(e->load_scene_now("test_menus_wipe"));
    e->frame();
    EXPECT_FALSE(e->prefs().has_key("Levelunlock"));
    // Writing the keys again before each frame shows that the wipe repeats and does not run only
    // at the start.
    for (int i = 0; i < 3; ++i) {
        e->prefs().set_int("Levelunlock", 3);
        e->prefs().set_float("Fastesttime", 42.5f);
        e->prefs().set_string("Player name", "Ann");
        e->frame();
        for (const char* key : {"Levelunlock", "Fastesttime", "Player name"})
            EXPECT_FALSE(e->prefs().has_key(key)) << key;
    }
}

// The menu's reset flow: reset, confirm, done; only then is progress gone.
TEST(DeleteAllPrefs, MenuResetClearsProgressOnlyWhenConfirmed) {
    auto e = testing_support::make_engine();
    e->prefs().set_int("Levelunlock", 6);
    ASSERT_TRUE(e->load_scene_now("Menu"));
    e->run_for(0.2);
    EXPECT_EQ(e->prefs().get_int("Levelunlock"), 6) << "the wipe must not run by default";

    // Buttons are pressed directly, so the helper itself checks that the button is showing. That
    // check does not stop the test, hence the second test for null.
    auto press = [&](const char* name) {
        engine::SceneObject* o = named(*e, name);
        EXPECT_TRUE(o && o->active_in_scene()) << name;
        if (o) {
            EXPECT_TRUE(o->get_component<engine::Button>()->press()) << name;
        }
        e->frame();
    };
    press("ResetProgress");
    press("No");
    // "No" has to close the panel and leave the progress alone.
    EXPECT_FALSE(named(*e, "ConfirmPanel")->active_self());
    EXPECT_EQ(e->prefs().get_int("Levelunlock"), 6);

    press("ResetProgress");
    press("Yes");
    EXPECT_FALSE(e->prefs().has_key("Levelunlock"));
    press("Done");
    EXPECT_EQ(e->scene()->name(), "Menu");
    e->frame();
    // The reloaded menu has its wiping object switched off again; otherwise the value written
    // below would vanish in the next frame.
    EXPECT_FALSE(named(*e, "Wipe")->active_in_scene());
    // With no progress stored, the first of these buttons is open and the second is locked.
    EXPECT_TRUE(named(*e, "EF21")->get_component<engine::Button>()->enabled());
    EXPECT_FALSE(named(*e, "EF22")->get_component<engine::Button>()->enabled());
    e->prefs().set_int("Levelunlock", 1);
    e->frame();
    EXPECT_EQ(e->prefs().get_int("Levelunlock"), 1);
}

}  // namespace
