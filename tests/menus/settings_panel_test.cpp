// The menu's settings panel: its buttons store the volume, fullscreen and
// quality settings at once and its labels show what the store holds; a
// missing or odd stored value reads as a sensible setting.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

#include "menus/menus_test_support.h"
#include "platform/settings.h"
#include "platform/ui/ui.h"
#include "support/test_engine.h"

namespace {

using namespace engine;
using menus_test::named;

// One row of the table below: store writes raw values into an empty PrefStore, and expected is
// what read_settings must make of them. store is a plain function pointer, so the lambdas can't
// capture anything. expected is filled by position: volume, fullscreen, quality, music volume,
// frame cap, window width, window height, keys. A field added in the middle of DisplaySettings
// shifts the rows.
struct Stored {
    const char* name;
    void (*store)(PrefStore&);
    DisplaySettings expected;
};

// GoogleTest finds this by argument lookup and prints the case's name in failure messages instead
// of the raw bytes of the struct. It is called only from templates, hence maybe_unused.
[[maybe_unused]] void PrintTo(const Stored& c, std::ostream* os) {
    *os << c.name;
}

class ReadSettings : public ::testing::TestWithParam<Stored> {};

// The whole DisplaySettings is compared, so each case also pins the defaults of the settings it
// doesn't write. The store is built inside the test, so no case sees another's values.
TEST_P(ReadSettings, GivesTheSettingToApply) {
    PrefStore store(":memory:");
    GetParam().store(store);
    EXPECT_EQ(read_settings(store), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Store, ReadSettings,
    ::testing::Values(
        Stored{
            "Empty", [](PrefStore&) {}, {1.0f, false, RenderQuality::Medium, 1.0f, 60, 0, 0, {}}},
        Stored{"AllSet",
               [](PrefStore& s) {
                   s.set_float("Volume", 0.3f);
                   s.set_int("Fullscreen", 1);
                   s.set_int("Quality", 0);
               },
               {0.3f, true, RenderQuality::Low, 1.0f, 60, 0, 0, {}}},
        Stored{"SilenceKept",
               [](PrefStore& s) { s.set_float("Volume", 0.0f); },
               {0.0f, false, RenderQuality::Medium, 1.0f, 60, 0, 0, {}}},
        Stored{"OutOfRangeClamped",
               [](PrefStore& s) {
                   // Each value is pulled to the nearest end of its range: volume 4.0 reads as 1.0
                   // and quality 9 as High. Fullscreen 7 simply reads as on.
                   s.set_float("Volume", 4.0f);
                   s.set_int("Quality", 9);
                   s.set_int("Fullscreen", 7);
               },
               {1.0f, true, RenderQuality::High, 1.0f, 60, 0, 0, {}}},
        Stored{"BelowRangeClamped",
               [](PrefStore& s) {
                   // The low end works the same way: -2.0 becomes silence and -1 becomes Low,
                   // neither falls back to the defaults of 1.0 and Medium.
                   s.set_float("Volume", -2.0f);
                   s.set_int("Quality", -1);
               },
               {0.0f, false, RenderQuality::Low, 1.0f, 60, 0, 0, {}}},
        Stored{"NotANumberIsFullVolume",
               [](PrefStore& s) { s.set_float("Volume", std::numeric_limits<float>::quiet_NaN()); },
               {1.0f, false, RenderQuality::Medium, 1.0f, 60, 0, 0, {}}},
        Stored{"MusicAndFrameCapClamped",
               [](PrefStore& s) {
                   // A positive cap that is too small is raised to 10 frames, so 4 reads as 10,
                   // while music at 3.0 comes down to 1.0.
                   s.set_float("MusicVolume", 3.0f);
                   s.set_int("FrameCap", 4);
               },
               {1.0f, false, RenderQuality::Medium, 1.0f, 10, 0, 0, {}}},
        Stored{"NegativeCapIsUnlimitedAndBadMusicIsFull",
               [](PrefStore& s) {
                   // NaN can't be clamped by comparing, so it has its own rule and reads as full
                   // volume. A negative cap becomes 0, which means unlimited, and is not raised to
                   // 10 as a small positive one is.
                   s.set_float("MusicVolume", std::numeric_limits<float>::quiet_NaN());
                   s.set_int("FrameCap", -5);
               },
               {1.0f, false, RenderQuality::Medium, 1.0f, 0, 0, 0, {}}},
        Stored{"HalfMusic",
               [](PrefStore& s) { s.set_float("MusicVolume", 0.5f); },
               {1.0f, false, RenderQuality::Medium, 0.5f, 60, 0, 0, {}}},

        Stored{"WindowSizeAndKeys",
               [](PrefStore& s) {
                   // Only the first and last keys are stored, so the three between them keep S, A
                   // and D.
                   s.set_int("WindowWidth", 1600);
                   s.set_int("WindowHeight", 900);
                   s.set_string("KeyForward", "I");
                   s.set_string("KeyPause", "Space");
               },
               {1.0f, false, RenderQuality::Medium, 1.0f, 60, 1600, 900,
                KeyBindings{{"I", "S", "A", "D", "Space"}}}},
        Stored{"ReservedKeysAndHalfASizeFallBack",
               [](PrefStore& s) {
                   // A width without a height counts as no size at all, so both read as 0. Escape,
                   // F11 and an empty name are refused as bindings, and each of those actions
                   // keeps its default key.
                   s.set_int("WindowWidth", 1600);
                   s.set_string("KeyForward", "Escape");
                   s.set_string("KeyLeft", "F11");
                   s.set_string("KeyBack", "");
               },
               {1.0f, false, RenderQuality::Medium, 1.0f, 60, 0, 0, {}}}),
    [](const ::testing::TestParamInfo<Stored>& info) { return std::string(info.param.name); });

// Runs the real Menu scene in a new engine for each test. press() goes through the pointer, while
// press_in() calls a button directly by its row; both run frames, so the labels can be read
// straight afterwards.
class SettingsPanelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        e = testing_support::make_engine();
        ASSERT_TRUE(e->load_scene_now("Menu"));
        e->frame();
    }
    // Clicks the middle of the named button, as a player does.
    void press(const std::string& button) {
        // The first object with this name is taken, so this suits names such as Settings and
        // Close. Up and Down occur in several rows and need press_in(). A failed ASSERT here
        // leaves only this helper; the calling test goes on.
        SceneObject* b = named(*e, button);
        ASSERT_NE(b, nullptr) << button;
        auto* rect = b->get_component<ScreenRect>();
        const ScreenBox box = rect->box(e->screen_size());
        RawInput down;
        down.pointer_held = true;
        // A box from (100, 40) to (300, 80) is pressed at (200, 60). The pointer is held for one
        // frame and let go in the next, so each call is a complete click.
        down.pointer = (box.min + box.max) * 0.5f;
        e->set_raw_input(down);
        e->frame();
        e->set_raw_input(RawInput{});
        e->frame();
    }
    // The same child names recur in every row, so the parent's name decides which label is meant.
    // A label that isn't found gives "?", which fails the comparison and shows up in its message.
    std::string text(const char* row, const char* value = "Value") {
        for (SceneObject* o : e->scene()->all_objects())
            if (o->name() == value && o->parent() && o->parent()->name() == row)
                return o->get_component<Label>()->text;
        return "?";
    }
    // The fullscreen caption sits on the button itself, as Text under Toggle, not as a Value under
    // its row.
    std::string toggle_text() {
        for (SceneObject* o : e->scene()->all_objects())
            if (o->name() == "Text" && o->parent() && o->parent()->name() == "Toggle")
                return o->get_component<Label>()->text;
        return "?";
    }
    SceneObject* in_row(const char* row, const char* name) {
        for (SceneObject* o : e->scene()->all_objects())
            if (o->name() == name && o->parent() && o->parent()->name() == row) return o;
        return nullptr;
    }
    void press_in(const char* row, const char* name) {
        SceneObject* b = in_row(row, name);
        ASSERT_NE(b, nullptr) << row << "/" << name;
        // No pointer is involved, so the button's place on the screen doesn't matter. press() must
        // report true, or the test fails here and not later at a stale label.
        ASSERT_TRUE(b->get_component<Button>()->press());
        e->frame();
    }
    std::unique_ptr<Engine> e;
};

TEST_F(SettingsPanelTest, ButtonsStoreTheSettingsAndLabelsShowThem) {
    SceneObject* panel = named(*e, "SettingsPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->active_self());
    press("Settings");
    ASSERT_TRUE(panel->active_in_scene());
    // With nothing stored yet, the labels show the defaults that read_settings gives for an empty
    // store.
    EXPECT_EQ(text("VolumeRow"), "100%");
    EXPECT_EQ(toggle_text(), "Off");
    EXPECT_EQ(text("QualityRow"), "Medium");

    // Each press is a tenth: 1.0 less three steps is 0.7. Tenths aren't exact in binary, hence the
    // FLOAT_EQ comparison.
    for (int i = 0; i < 3; ++i) press_in("VolumeRow", "Down");
    EXPECT_FLOAT_EQ(e->prefs().get_float("Volume"), 0.7f);
    EXPECT_EQ(text("VolumeRow"), "70%");
    press_in("VolumeRow", "Up");
    EXPECT_FLOAT_EQ(e->prefs().get_float("Volume"), 0.8f);

    press_in("FullscreenRow", "Toggle");
    EXPECT_EQ(e->prefs().get_int("Fullscreen"), 1);
    EXPECT_EQ(toggle_text(), "On");

    press_in("QualityRow", "Up");
    EXPECT_EQ(e->prefs().get_int("Quality"), 2);
    EXPECT_EQ(text("QualityRow"), "High");
    press_in("QualityRow", "Up");  // already at the top
    EXPECT_EQ(e->prefs().get_int("Quality"), 2);
    // From 2 the three presses go to 1, 0 and 0, so the last one checks the stop at the bottom.
    press_in("QualityRow", "Down");
    press_in("QualityRow", "Down");
    press_in("QualityRow", "Down");
    EXPECT_EQ(e->prefs().get_int("Quality"), 0);
    EXPECT_EQ(text("QualityRow"), "Low");

    // F11 in the window changes the stored setting too; the label follows.
    e->prefs().set_int("Fullscreen", 0);
    e->frame();
    EXPECT_EQ(toggle_text(), "Off");

    press("Close");
    EXPECT_FALSE(panel->active_in_scene());
}

TEST_F(SettingsPanelTest, TenStepsDownReachSilenceAndStopThere) {
    press("Settings");
    // Ten presses use up the range and two more push against the end. The check below is an exact
    // one: the store must hold 0 itself, not a small remainder from subtracting tenths.
    for (int i = 0; i < 12; ++i) press_in("VolumeRow", "Down");
    EXPECT_EQ(e->prefs().get_float("Volume"), 0.0f);
    EXPECT_EQ(text("VolumeRow"), "0%");
}

TEST_F(SettingsPanelTest, TheMusicAndTheFrameCapHaveRowsOfTheirOwn) {
    press("Settings");
    EXPECT_EQ(text("MusicRow"), "100%");
    EXPECT_EQ(text("FrameCapRow"), "60");
    for (int i = 0; i < 4; ++i) press_in("MusicRow", "Down");
    EXPECT_FLOAT_EQ(e->prefs().get_float("MusicVolume"), 0.6f);
    EXPECT_EQ(text("MusicRow"), "60%");
    EXPECT_FLOAT_EQ(read_settings(e->prefs()).volume, 1.0f) << "the master volume stays";
    // 60, then 120, then unlimited, where it stops; back down to 30 at the bottom.
    const char* up[] = {"120", "Unlimited", "Unlimited"};
    for (const char* shown : up) {
        press_in("FrameCapRow", "Up");
        EXPECT_EQ(text("FrameCapRow"), shown);
    }
    // Unlimited is stored as 0, yet it sits above 120 in the order of steps, so the first press
    // down gives 120.
    EXPECT_EQ(e->prefs().get_int("FrameCap"), 0);
    const char* down[] = {"120", "60", "30", "30"};
    for (const char* shown : down) {
        press_in("FrameCapRow", "Down");
        EXPECT_EQ(text("FrameCapRow"), shown);
    }
    // 30 is the lowest step the buttons offer; read_settings itself accepts caps down to 10.
    EXPECT_EQ(read_settings(e->prefs()).frame_cap, 30);
}

TEST_F(SettingsPanelTest, TheWindowSizeStepsAndAKeyButtonBindsTheNextKeyPressed) {
    press("Settings");
    // "As opened" stands for a stored size of 0 by 0, the state before a size is chosen.
    EXPECT_EQ(text("WindowRow"), "As opened");
    press_in("WindowRow", "Up");
    EXPECT_EQ(e->prefs().get_int("WindowWidth"), 1600);
    EXPECT_EQ(e->prefs().get_int("WindowHeight"), 900);
    EXPECT_EQ(text("WindowRow"), "1600 x 900");
    for (int i = 0; i < 6; ++i) press_in("WindowRow", "Down");
    EXPECT_EQ(text("WindowRow"), "960 x 540") << "the smallest stays";

    // The row is chosen by the button's first letter, so a button in KeysRow whose name starts
    // with P would be looked for in PauseRow. The caption is read from the button's first child.
    auto key_text = [&](const char* button) {
        SceneObject* b = in_row(button[0] == 'P' ? "PauseRow" : "KeysRow", button);
        return b ? b->children().front()->get_component<Label>()->text : std::string("?");
    };
    EXPECT_EQ(key_text("Forward"), "W");
    press_in("KeysRow", "Forward");
    EXPECT_EQ(key_text("Forward"), "...");
    auto key = [&](const char* name) {
        RawInput raw;
        raw.key_pressed = name;
        e->set_raw_input(raw);
        e->frame();
    };
    key("F11");  // the program's: the button waits on
    EXPECT_EQ(key_text("Forward"), "...");
    // D already belongs to Right, so the two bindings change places: Forward goes from W to D and
    // Right from D to W. No key ends up with two actions.
    key("D");
    EXPECT_EQ(key_text("Forward"), "D");
    EXPECT_EQ(key_text("Right"), "W") << "the key that had D takes W";
    EXPECT_EQ(e->prefs().get_string("KeyForward"), "D");
    press_in("PauseRow", "Pause");
    press_in("PauseRow", "Pause");  // pressed again: stops waiting
    // Nothing is waiting for a key any more, so K is ignored and Pause keeps P.
    key("K");
    EXPECT_EQ(key_text("Pause"), "P");
}

}  // namespace
