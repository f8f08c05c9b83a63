/*
 * Checks how raw input becomes what the game steers by, in three parts that run without an engine
 * or a scene. Steering keys are mapped to a pointer held over an on-screen control, and pointer
 * edges come from comparing this frame's hold with the last frame's. A text script is parsed once
 * and then sampled at rising times, its held state carrying over from one sample to the next.
 */
#include "platform/input.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// The four points all differ, so the pointer position alone tells which control a key was mapped
// to.
ControlScreenPoints all_controls() {
    ControlScreenPoints c;
    c.has_forward = c.has_back = c.has_left = c.has_right = true;
    c.forward = {500, 100};
    c.back = {500, 600};
    c.left = {100, 350};
    c.right = {900, 350};
    return c;
}

TEST(MapSteeringKeys, KeysHoldThePointerOverTheirControl) {
    const ControlScreenPoints c = all_controls();
    struct Case {
        const char* name;
        SteeringKeys keys;
        std::uint64_t frame;
        bool held;
        Vec2 at;
    };
    // One pointer cannot be over two controls, so forward/back and left/right take turns: with
    // forward and left held, frame 4 gives {500, 100} and frame 5 gives {100, 350}. The lone back
    // key is tried on an odd frame and the lone left key on an even one, the other pair's turn, so
    // a single key has to act there too. Opposite keys do not take turns: forward wins.
    const Case cases[] = {
        {"none", {}, 0, false, {0, 0}},
        {"forward", {true, false, false, false}, 0, true, c.forward},
        {"back", {false, true, false, false}, 1, true, c.back},
        {"left", {false, false, true, false}, 0, true, c.left},
        {"right", {false, false, false, true}, 1, true, c.right},
        {"forward beats back", {true, true, false, false}, 0, true, c.forward},
        {"forward+left even frame", {true, false, true, false}, 4, true, c.forward},
        {"forward+left odd frame", {true, false, true, false}, 5, true, c.left},
        {"back+right odd frame", {false, true, false, true}, 7, true, c.right},
    };
    for (const Case& k : cases) {
        RawInput raw;
        raw.keys = k.keys;
        InputState s = map_steering_keys(raw, c, k.frame);
        EXPECT_EQ(s.pointer_held, k.held) << k.name;
        // The position means something only while held, so the {0, 0} in the "none" row is never
        // compared.
        if (k.held) {
            EXPECT_EQ(s.pointer, k.at) << k.name;
        }
    }
}

TEST(MapSteeringKeys, RealPointerWinsAndMissingControlsDoNothing) {
    RawInput raw;
    raw.keys.forward = true;
    raw.pointer_held = true;
    raw.pointer = {12, 34};
    raw.back_pressed = true;
    // The forward key would give {500, 100} on this frame, so getting {12, 34} shows that the real
    // pointer outranks it.
    InputState s = map_steering_keys(raw, all_controls(), 0);
    EXPECT_TRUE(s.pointer_held);
    EXPECT_EQ(s.pointer, Vec2(12, 34));
    EXPECT_TRUE(s.back_pressed);

    ControlScreenPoints only_left;
    only_left.has_left = true;
    only_left.left = {7, 8};
    raw = RawInput{};
    raw.keys.forward = true;
    // A key without a control gives no press at all, rather than one at the control's unset
    // position.
    EXPECT_FALSE(map_steering_keys(raw, only_left, 0).pointer_held);
    // forward (no control) + left: left acts every frame.
    raw.keys.left = true;
    // Frames 0 and 1 cover both turns. Frame 0 would go to forward if its control were there, so
    // left has to fill in.
    for (std::uint64_t f = 0; f < 2; ++f) {
        InputState t = map_steering_keys(raw, only_left, f);
        EXPECT_TRUE(t.pointer_held);
        EXPECT_EQ(t.pointer, Vec2(7, 8));
    }
}

TEST(PointerEdges, DownAndUpOnlyOnTheChangingFrame) {
    InputState s;
    s.pointer_held = true;
    // The second argument tells whether the pointer was held the frame before. The same state is
    // reused for all three calls, so the second one must also clear the pointer_down that the
    // first one set.
    set_pointer_edges(s, false);
    EXPECT_TRUE(s.pointer_down);
    EXPECT_FALSE(s.pointer_up);
    set_pointer_edges(s, true);
    EXPECT_FALSE(s.pointer_down);
    s.pointer_held = false;
    set_pointer_edges(s, true);
    EXPECT_TRUE(s.pointer_up);
}

TEST(ScriptedInput, PlaysEventsAtTheirTimes) {
    ScriptedInput script;
    std::string error;
    ASSERT_TRUE(
        script.parse("# a tap, a drag and a turn\n"
                     "0.5 down 10 20\n"
                     "0.5 up\n"
                     "1.0 down 100 200\n"
                     "1.5 move 150 250\n"
                     "2.0 up\n"
                     "2.0 key left down\n\n"
                     "3.0 key left up\n"
                     "3.0 back\n",
                     "tap.txt", error))
        << error;
    EXPECT_FALSE(script.sample(0.0).pointer_held);
    RawInput r = script.sample(0.5);  // press and release in one frame: the press shows first
    EXPECT_TRUE(r.pointer_held);
    EXPECT_EQ(r.pointer, Vec2(10, 20));
    // The release at 0.5 was kept back to let the press show, and arrives with this next sample.
    EXPECT_FALSE(script.sample(0.6).pointer_held);
    // Between the press at 1.0 and the move at 1.5 the pointer stays where it was; positions are
    // not blended over time.
    EXPECT_EQ(script.sample(1.2).pointer, Vec2(100, 200));
    r = script.sample(1.9);
    EXPECT_TRUE(r.pointer_held);
    EXPECT_EQ(r.pointer, Vec2(150, 250));
    // Events due at the same time can land in one sample: the release and the left key, both at
    // 2.0, show together here.
    r = script.sample(2.5);
    EXPECT_FALSE(r.pointer_held);
    EXPECT_TRUE(r.keys.left);
    EXPECT_FALSE(r.back_pressed);
    r = script.sample(3.0);
    EXPECT_FALSE(r.keys.left);
    EXPECT_TRUE(r.back_pressed);
    EXPECT_FALSE(script.sample(4.0).back_pressed);  // back is pressed for one frame only
}

TEST(ScriptedInput, ParseErrorsNameFileAndLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Blank and comment lines count towards the line number, which is why the "jump" on the third
    // line reports 3. Events may share a time, but a time lower than the previous event's is
    // refused.
    const Case cases[] = {
        {"abc down 1 2", "run.txt:1: bad time \"abc\""},
        {"1 down 1", "run.txt:1: \"down\" needs x and y"},
        {"1 down 1 2x", "run.txt:1: bad y \"2x\""},
        {"\n# c\n1 jump", "run.txt:3: unknown event \"jump\""},
        {"2 back\n1 back", "run.txt:2: time 1 is before the previous event's 2"},
        {"-1 back", "run.txt:1: time -1 is negative"},
        {"1 up", "run.txt:1: \"up\" while the pointer is not held"},
        {"1 move 3 4", "run.txt:1: \"move\" while the pointer is not held"},
        {"1 key jump down", "run.txt:1: unknown key \"jump\""},
        {"1 key left sideways", "run.txt:1: key state must be down or up"},
        {"1 back now", "run.txt:1: unexpected \"now\" at end of line"},
        {"1", "run.txt:1: missing event after the time"},
        {"1 focus sideways", "run.txt:1: \"focus\" needs up, down, left, right, next or previous"},
        {"1 screen 0 600", "run.txt:1: bad screen size \"0 600\""},
        {"1 screen 800", "run.txt:1: \"screen\" needs a width and a height"},
        {"1 press now", "run.txt:1: unexpected \"now\""},
        {"pref Levelunlock int 3", "run.txt:1: \"pref\" needs a quoted key"},
        {"pref \"Levelunlock\" long 3", "run.txt:1: pref type must be int, float or string"},
        {"pref \"Levelunlock\" int 3.5", "run.txt:1: int value 3.5 is not a 32-bit whole number"},
        {"pref \"a\" float x", "run.txt:1: bad float value \"x\""},
        {"pref \"a\" string b", "run.txt:1: a string pref needs a quoted value"},
        {"pref \"a\" int 1 2", "run.txt:1: unexpected text after the pref's value"},
        {"0 back\npref \"a\" int 1", "run.txt:2: \"pref\" lines come before the first event"},
    };
    for (const Case& c : cases) {
        ScriptedInput script;
        std::string error;
        EXPECT_FALSE(script.parse(c.text, "run.txt", error)) << c.text;
        // rfind from position 0 tests for a prefix, so a message may go on after the expected
        // words.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << "got: " << error;
    }
}

}  // namespace
}  // namespace engine
