// A recording is a script that plays back, frame for frame, the raw input it
// was made from; it carries the screen size and the store the game started
// from; the script's own lines for the HUD focus parse and play.
#include "platform/input_record.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/input.h"
#include "platform/prefs.h"

namespace engine {
namespace {

struct Frame {
    std::uint64_t index;
    RawInput raw;
    Vec2 screen{1280, 720};
};

RawInput held_at(float x, float y) {
    RawInput r;
    r.pointer_held = true;
    r.pointer = {x, y};
    return r;
}

// What a replay must give back of a frame's input.
void expect_same(const RawInput& got, const RawInput& want, std::uint64_t frame) {
    EXPECT_EQ(got.pointer_held, want.pointer_held) << "frame " << frame;
    if (want.pointer_held) {
        EXPECT_EQ(got.pointer, want.pointer) << "frame " << frame;
    }
    EXPECT_EQ(got.keys.forward, want.keys.forward) << "frame " << frame;
    EXPECT_EQ(got.keys.back, want.keys.back) << "frame " << frame;
    EXPECT_EQ(got.keys.left, want.keys.left) << "frame " << frame;
    EXPECT_EQ(got.keys.right, want.keys.right) << "frame " << frame;
    EXPECT_EQ(got.back_pressed, want.back_pressed) << "frame " << frame;
    EXPECT_EQ(got.typed, want.typed) << "frame " << frame;
    EXPECT_EQ(got.backspace_pressed, want.backspace_pressed) << "frame " << frame;
    EXPECT_EQ(got.enter_pressed, want.enter_pressed) << "frame " << frame;
    EXPECT_EQ(got.focus_move, want.focus_move) << "frame " << frame;
    EXPECT_EQ(got.press_focused, want.press_focused) << "frame " << frame;
}

TEST(InputRecorder, ARecordingPlaysBackEveryFrameAsItWas) {
    std::vector<RawInput> frames(400);
    frames[3].keys.forward = true;
    for (int i = 4; i < 90; ++i) frames[i].keys.forward = true;
    for (int i = 40; i < 60; ++i) frames[i].keys.left = true;
    // A press held and dragged, and a tap of one frame.
    for (int i = 100; i < 130; ++i) frames[i] = held_at(1000.25f + float(i), 512.125f);
    frames[131] = held_at(33.3f, 44.4f);
    frames[132] = held_at(33.3f, 44.4f);  // pressed again at once: two frames held
    frames[200].typed = "名字 \"#1\"\\";
    frames[201].backspace_pressed = true;
    frames[201].typed = "a\tb";
    frames[202].enter_pressed = true;
    frames[250].back_pressed = true;
    frames[251].focus_move = FocusMove::Right;
    frames[252].focus_move = FocusMove::Previous;
    frames[252].press_focused = true;
    frames[399].keys.right = true;

    InputRecorder rec;
    for (std::size_t k = 0; k < frames.size(); ++k)
        rec.frame(k, frames[k], k < 300 ? Vec2(1280, 720) : Vec2(640, 360));
    const std::string script = rec.take();

    ScriptedInput in;
    std::string error;
    ASSERT_TRUE(in.parse(script, "rec.txt", error)) << error << "\n" << script;
    // Sampled as `sim` samples: the time adds up frame by frame.
    double t = 0;
    for (std::size_t k = 0; k < frames.size(); ++k, t += 1.0 / 60.0) {
        expect_same(in.sample(t), frames[k], k);
        Vec2 screen;
        ASSERT_TRUE(in.screen_size(screen));
        EXPECT_EQ(screen, k < 300 ? Vec2(1280, 720) : Vec2(640, 360)) << "frame " << k;
    }
}

TEST(InputRecorder, TheStoreAGameStartedFromComesBack) {
    PrefStore store(":memory:");
    store.set_int("Levelunlock", 3);
    store.set_float("Loyaltycount1", 2.5f);
    store.set_float("Fastesttime", 61.123456f);
    store.set_string("Player name", "Ann \"the wind\" 风");
    const std::vector<PrefStore::Entry> before = store.entries();
    ASSERT_EQ(before.size(), 4u);

    ScriptedInput in;
    std::string error;
    ASSERT_TRUE(in.parse(InputRecorder::pref_lines(before) + "0 back\n", "rec.txt", error))
        << error;
    PrefStore other(":memory:");
    other.set_int("Levelunlock", 9);
    other.set_string("Stale", "gone");
    load_recorded_store(other, in);
    const std::vector<PrefStore::Entry> after = other.entries();
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i].key, before[i].key);
        EXPECT_EQ(after[i].type, before[i].type);
        EXPECT_EQ(after[i].i, before[i].i);
        EXPECT_EQ(after[i].f, before[i].f);
        EXPECT_EQ(after[i].s, before[i].s);
    }
}

TEST(ScriptedInput, FocusPressAndScreenLinesPlay) {
    ScriptedInput in;
    std::string error;
    ASSERT_TRUE(
        in.parse("0 screen 800 600\n0.5 focus down\n0.5 focus next  # the next frame\n0.5 press\n",
                 "f.txt", error))
        << error;
    Vec2 screen;
    EXPECT_FALSE(in.screen_size(screen));
    in.sample(0);
    ASSERT_TRUE(in.screen_size(screen));
    EXPECT_EQ(screen, Vec2(800, 600));
    RawInput r = in.sample(0.5);
    EXPECT_EQ(r.focus_move, FocusMove::Down);
    EXPECT_FALSE(r.press_focused);  // after the second move, which waits a frame
    r = in.sample(0.52);
    EXPECT_EQ(r.focus_move, FocusMove::Next);
    EXPECT_TRUE(r.press_focused);
    EXPECT_EQ(in.sample(0.54).focus_move, FocusMove::None);
}

}  // namespace
}  // namespace engine
