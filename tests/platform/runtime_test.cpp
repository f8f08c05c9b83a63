// The runtime drives the frames headless as the window does: a scripted
// pause key stops the clock for real (a scene load does not end it, and the
// pause menu takes every press meanwhile), focus loss pauses, and the
// settings are applied once for each change the store takes.
#include "platform/runtime.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine.h"
#include "platform/input_source.h"
#include "platform/scene.h"
#include "platform/ui/pause_menu.h"
#include "support/one_button_scene.h"
#include "support/test_engine.h"

namespace engine {
namespace {

using testing_support::kOneButtonScene;
using testing_support::load_inline_scene;
using testing_support::make_engine;

// Steps a Runtime by hand at 60 frames a second while a script of timed lines plays the part of
// the keyboard, the mouse and the window. Script times and frame counts belong together: a pause
// at 0.5 s falls near frame 30, so a test runs 33 frames to be just past it, and changing one
// means changing the other. The settings tests follow a change from the store or a key, through
// the next frame, to the display and the audio.
ScriptedInput script(const std::string& text) {
    ScriptedInput s;
    std::string error;
    // A script that does not parse is reported, but the test goes on with what was read, as ASSERT
    // cannot be used in a function that returns a value.
    EXPECT_TRUE(s.parse(text, "test.txt", error)) << error;
    return s;
}

// The members are destroyed in reverse order, so the runtime goes before the input and the engine
// it was given. Keep the engine first.
struct ScriptedRun {
    std::unique_ptr<Engine> engine = make_engine();
    std::unique_ptr<ScriptSource> input;
    std::unique_ptr<Runtime> runtime;

    explicit ScriptedRun(const std::string& text) {
        input = std::make_unique<ScriptSource>(script(text), 1.0 / 60);
        runtime = std::make_unique<Runtime>(*engine);
        runtime->set_input(input.get());
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) runtime->frame(1.0 / 60);
    }
};

TEST(RuntimePause, AScriptedPauseKeyStopsTheClockAndASceneLoadDoesNotEndIt) {
    // The steering scene's UserControl sets the time scale at its start.
    ScriptedRun run("0.5 pause\n1.5 pause\n");
    ASSERT_TRUE(run.engine->load_scene_now("test_steer"));
    Engine& e = *run.engine;
    // 33 frames are 0.55 s, just past the first pause.
    run.frames(33);
    ASSERT_TRUE(run.runtime->paused());
    ASSERT_TRUE(run.runtime->pause_menu().shown());
    const double game_time = e.clock().game_time;
    const std::uint64_t steps = e.clock().steps;
    const Vec3 at = e.scene()->find("Tornado")->position();

    e.request_scene("test_steer");  // as a HUD button's binding would
    run.frames(20);
    // The load at the top of the test was the first, the requested one is the second.
    EXPECT_EQ(e.scene_loads().size(), 2u) << "the load takes effect";
    EXPECT_TRUE(run.runtime->paused()) << "and the game stays paused";
    EXPECT_EQ(e.clock().game_time, game_time);
    EXPECT_EQ(e.clock().steps, steps);
    // Found again by name, because the load has replaced the scene and its objects.
    EXPECT_EQ(e.scene()->find("Tornado")->position(), at);

    // 33 + 20 + 40 frames make 1.55 s.
    run.frames(40);  // the second pause key at 1.5 s resumes
    EXPECT_FALSE(run.runtime->paused());
    EXPECT_GT(e.clock().game_time, game_time);
    EXPECT_GT(e.clock().steps, steps);
}

TEST(RuntimePause, ThePauseMenuTakesEveryPressAndResumesOnTheBackKey) {
    ScriptedRun run("0.1 pause\n0.3 click 150 130\n0.5 back\n0.7 click 150 130\n");
    std::string errors;
    ASSERT_TRUE(load_inline_scene(*run.engine, "buttons", kOneButtonScene, &errors)) << errors;
    // 25 frames are about 0.42 s: the pause and the first click have happened, the back key at 0.5
    // s has not.
    run.frames(25);
    EXPECT_TRUE(run.runtime->paused());
    EXPECT_EQ(run.engine->scene()->find("Mark"), nullptr) << "the HUD never saw the click";
    run.frames(12);
    EXPECT_FALSE(run.runtime->paused()) << "Escape resumes";
    EXPECT_FALSE(run.engine->input().back_pressed) << "and leaves nothing";
    run.frames(12);
    // The same click at the same place as before, now at 0.7 s with the menu gone. That it makes
    // Mark shows the first one was held back by the menu and had not simply missed the button.
    EXPECT_NE(run.engine->scene()->find("Mark"), nullptr) << "the HUD has its presses again";
}

TEST(RuntimePause, LosingTheFocusPausesAndTheMenuResumesOrQuitsToTheMenu) {
    ScriptedRun run("0.2 unfocus\n");
    ASSERT_TRUE(run.engine->load_scene_now("test_steer"));
    run.frames(15);
    ASSERT_TRUE(run.runtime->paused());
    PauseMenu& menu = run.runtime->pause_menu();
    const Vec2 screen = run.engine->screen_size();
    // The menu's own button, pressed through the input layers.
    for (const PauseMenu::Item& i : menu.items(screen))
        if (i.name == "Resume") {
            RawInput press;
            press.pointer_held = true;
            press.pointer = (i.box.min + i.box.max) * 0.5f;
            // The script is taken off, so that the press set by hand on the next line is the input
            // the frame works with.
            run.runtime->set_input(nullptr);
            run.engine->set_raw_input(press);
            run.runtime->frame(1.0 / 60);
        }
    // If the menu had no item called Resume, the loop would press nothing, and this is where it
    // would show.
    EXPECT_FALSE(run.runtime->paused());

    run.runtime->set_paused(true);
    ASSERT_TRUE(menu.press("Quit to menu", screen));
    // The press only asks for the change. It takes a frame for the scene to be loaded and the
    // pause to end.
    run.frames(1);
    EXPECT_FALSE(run.runtime->paused());
    EXPECT_EQ(run.engine->scene()->name(), run.engine->content().project().start_scene);
    run.runtime->set_paused(true);
    // press returns false for an item the menu does not offer at the moment.
    EXPECT_FALSE(menu.press("Quit to menu", screen)) << "the start scene offers to quit instead";
    ASSERT_TRUE(menu.press("Quit game", screen));
    EXPECT_TRUE(run.engine->quit_requested());
}

// Counts what reaches the screen.
struct CountingDisplay : DisplayControl {
    bool full = false;
    int applied = 0;
    DisplaySettings last;
    bool fullscreen() const override { return full; }
    void apply(const DisplaySettings& now, const DisplaySettings&) override {
        ++applied;
        last = now;
        // Kept in step with what was applied, so that fullscreen() reports the state a real window
        // would be in.
        full = now.fullscreen;
    }
};

TEST(RuntimeSettings, AreAppliedOncePerChange) {
    ScriptedRun run("0.2 fullscreen\n");
    CountingDisplay display;
    run.runtime->set_display(&display);
    Engine& e = *run.engine;
    // The engine made for tests plays into a recorder, whose master volume can be read back.
    auto* audio = dynamic_cast<RecordingAudio*>(&e.audio());
    ASSERT_NE(audio, nullptr);
    run.frames(2);
    EXPECT_EQ(display.applied, 0) << "nothing changed";

    e.prefs().set_float(kVolumeKey, 0.5f);
    e.prefs().set_int("Levelunlock", 3);  // not a setting
    run.frames(3);
    // Two writes reached the store, but only the volume is a setting, and three frames later it
    // has been applied just once.
    EXPECT_EQ(display.applied, 1);
    EXPECT_FLOAT_EQ(audio->master_volume, 0.5f);
    e.prefs().set_float(kVolumeKey, 0.5f);  // the same again
    e.prefs().set_int("Levelunlock", 4);
    run.frames(3);
    // Writing the value already stored is no change. Only 8 frames, about 0.13 s, have run, so the
    // scripted key has not come yet.
    EXPECT_EQ(display.applied, 1);

    run.frames(10);  // F11 at 0.2 s goes through the store
    EXPECT_EQ(e.prefs().get_int(kFullscreenKey), 1);
    EXPECT_EQ(display.applied, 2);
    EXPECT_TRUE(display.full);

    // The pause menu's settings page writes the store; each press is one change.
    run.runtime->set_paused(true);
    PauseMenu& menu = run.runtime->pause_menu();
    const Vec2 screen = e.screen_size();
    ASSERT_TRUE(menu.press("Settings", screen));
    ASSERT_TRUE(menu.press("Quality up", screen));
    ASSERT_TRUE(menu.press("Window larger", screen));
    run.frames(1);
    // Opening the settings page changes nothing. The two presses after it fall between the same
    // two frames and are applied together.
    EXPECT_EQ(display.applied, 3);
    EXPECT_EQ(display.last.quality, RenderQuality::High);
    EXPECT_EQ(display.last.window_width, 1600);
    // The volume, the fullscreen key, and the quality and window size together.
    EXPECT_EQ(run.runtime->settings_changes(), 3u) << "two writes in one frame are one change";
}

TEST(RuntimeSettings, RebindingAKeyStoresItAndSwapsWithTheKeyThatHadIt) {
    ScriptedRun run("0.1 keypress \"F3\"\n0.2 keypress \"D\"\n0.3 keypress \"K\"\n");
    run.runtime->set_paused(true);
    PauseMenu& menu = run.runtime->pause_menu();
    const Vec2 screen = run.engine->screen_size();
    ASSERT_TRUE(menu.press("Settings", screen));
    ASSERT_TRUE(menu.press("Rebind Forward", screen));
    // 8 frames take the script past F3 at 0.1 s but not to D at 0.2 s.
    run.frames(8);
    EXPECT_TRUE(menu.capturing_key()) << "F3 is the overlay's, whatever is bound";
    run.frames(6);
    EXPECT_FALSE(menu.capturing_key());
    const KeyBindings keys = read_settings(run.engine->prefs()).keys;
    EXPECT_EQ(keys[BoundKey::Forward], "D");
    // Forward was on W and Right on D. The swap leaves no action without a key and no key with two
    // actions.
    EXPECT_EQ(keys[BoundKey::Right], "W") << "the key that had D takes W";
    run.frames(10);  // K comes while nothing waits for a key
    EXPECT_EQ(read_settings(run.engine->prefs()).keys[BoundKey::Forward], "D");
}

}  // namespace
}  // namespace engine
