// The keyboard as the game reads it: bound keys steer and pause, the arrows
// always steer, a key held down repeats nothing; so a recorded game holds no
// auto-repeats. Typing is wanted only while a text field is being edited.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/input_record.h"
#include "support/test_engine.h"

namespace engine {
namespace {

// The search resumes one character after each match, so overlapping matches count too: "aa" is
// found twice in "aaa".
int count(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

TEST(Keyboard, HeldKeysRepeatNothingInARecording) {
    Keyboard keyboard;
    InputRecorder recorder;
    RawInput raw;
    std::uint64_t frame = 0;
    // Each frame: the keys that went down or up, then what the frame gives.
    auto play = [&](std::initializer_list<std::tuple<const char*, bool, bool>> keys) {
        // The raw input starts empty each frame, so a one-frame press cannot leak into the next;
        // the keyboard outlives the frames and remembers what is held.
        raw = RawInput{};
        for (auto [name, down, repeat] : keys) keyboard.key(name, down, repeat, raw);
        // Read after all of the frame's key changes, so the recorder sees only their net result.
        raw.keys = keyboard.held();
        recorder.frame(frame++, raw, Vec2(1280, 720));
    };
    play({{"W", true, false}});
    for (int i = 0; i < 5; ++i) play({{"W", true, true}});  // the system's auto-repeat
    play({{"Backspace", true, false}});
    for (int i = 0; i < 5; ++i) play({{"Backspace", true, true}});
    play({{"Backspace", false, false}, {"P", true, false}});
    // Escape arrives here only as a repeat, without a first press, and so must not count as the
    // back key.
    for (int i = 0; i < 5; ++i) play({{"P", true, true}, {"Escape", true, true}});
    // W goes up and the up arrow goes down within one frame. Forward is therefore held without a
    // gap, and the recording shows neither a release nor a second press.
    play({{"W", false, false}, {"Up", true, false}});
    const std::string script = recorder.take();
    EXPECT_EQ(count(script, "key forward down"), 1) << script;
    EXPECT_EQ(count(script, "key forward up"), 0) << "the arrow holds it on:\n" << script;
    EXPECT_EQ(count(script, "backspace"), 1) << script;
    EXPECT_EQ(count(script, "pause"), 1) << script;
    // The newline keeps this search from also matching the "backspace" line.
    EXPECT_EQ(count(script, "back\n"), 0) << script;
    EXPECT_EQ(count(script, "text"), 0) << script;
    EXPECT_EQ(count(script, "keypress"), 0) << "key names only while paused:\n" << script;
}

TEST(Keyboard, ReboundKeysSteerAndPauseAndTheArrowsStillSteer) {
    Keyboard keyboard;
    KeyBindings keys;
    keys.names = {"I", "K", "J", "L", "Space"};
    keyboard.set_bindings(keys);
    RawInput raw;
    // W and P steer and pause until they are rebound, so these two show that new names replace the
    // old ones instead of adding to them.
    keyboard.key("W", true, false, raw);
    keyboard.key("P", true, false, raw);
    EXPECT_FALSE(keyboard.held().forward);
    EXPECT_FALSE(raw.pause_pressed);
    keyboard.key("I", true, false, raw);
    keyboard.key("Left", true, false, raw);
    keyboard.key("Space", true, false, raw);
    EXPECT_TRUE(keyboard.held().forward);
    EXPECT_TRUE(keyboard.held().left);
    EXPECT_TRUE(raw.pause_pressed);
    // The same raw input went through all the calls, and it keeps the name of the latest key
    // pressed.
    EXPECT_EQ(raw.key_pressed, "Space");
    keyboard.release_all();
    EXPECT_FALSE(keyboard.held().any());
}

TEST(Keyboard, TextIsWantedOnlyWhileAFieldIsEdited) {
    auto e = testing_support::make_engine();
    std::string errors;
    ASSERT_TRUE(testing_support::load_inline_scene(*e, "ui", R"({"objects": [
      {"name": "Canvas", "components": [{"type": "ScreenRect", "stretch": true}], "children": [
        {"name": "Field", "components": [
           {"type": "ScreenRect", "anchor": [0.5, 0.5, 0], "size": [300, 40, 0]},
           {"type": "InputField"}]}]}]})",
                                                   &errors))
        << errors;
    // The point 640, 360 is the middle of a 1280 by 720 screen, where the field is anchored.
    auto frame = [&](bool held, bool enter = false) {
        RawInput raw;
        raw.pointer_held = held;
        raw.pointer = {640, 360};
        raw.enter_pressed = enter;
        e->set_raw_input(raw);
        e->frame();
    };
    // A frame with the pointer up comes first, so the hold in the next one counts as a new press.
    frame(false);
    EXPECT_FALSE(e->text_wanted());
    frame(true);
    EXPECT_TRUE(e->text_wanted()) << "the click focused the field";
    // The pointer is up when Enter arrives, so this frame holds no press that could focus the
    // field again.
    frame(false, true);
    EXPECT_FALSE(e->text_wanted()) << "Enter ended the edit";
}

}  // namespace
}  // namespace engine
