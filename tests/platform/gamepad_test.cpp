// A game controller steers like the keys, presses the focused HUD button with
// its south button and goes back with its east button; each press counts once.
#include "platform/gamepad.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

namespace engine {
namespace {

// Feeds map_gamepad pairs of controller states, this frame's and the last one's, and checks the
// RawInput it fills. Steering follows the current state, so a held direction stays on, while focus
// moves and button presses need a change between the two states. The states are built from a
// connected, untouched pad with one or two inputs changed, and a table pairs them with the
// expected result. A final test checks that the pad adds to keys already set by the keyboard.
GamepadState pad() {
    GamepadState g;
    g.connected = true;
    return g;
}

// One frame of input and what it must give. The rows fill this by position: keys run forward,
// back, left, right, and the last three flags are press, back and pause.
struct PadCase {
    const char* name;
    GamepadState now, before;
    SteeringKeys keys;
    FocusMove move;
    bool press, back, pause;
};

// GoogleTest finds this by its name and argument type and prints the row's name in place of its
// raw bytes. The attribute quiets compilers that see no direct call.
[[maybe_unused]] void PrintTo(const PadCase& c, std::ostream* os) {
    *os << c.name;
}

// Starts from a connected pad, so a state built here differs from kIdle just in what the function
// sets. Lambdas passed in must capture nothing, as they convert to a plain function pointer.
GamepadState with(void (*set)(GamepadState&)) {
    GamepadState g = pad();
    set(g);
    return g;
}

class MapGamepad : public ::testing::TestWithParam<PadCase> {};

TEST_P(MapGamepad, GivesTheKeysAndPressesOfAFrame) {
    const PadCase& c = GetParam();
    // A fresh RawInput, so what is set afterwards comes from map_gamepad or its defaults.
    RawInput raw;
    map_gamepad(c.now, c.before, raw);
    EXPECT_EQ(raw.keys.forward, c.keys.forward);
    EXPECT_EQ(raw.keys.back, c.keys.back);
    EXPECT_EQ(raw.keys.left, c.keys.left);
    EXPECT_EQ(raw.keys.right, c.keys.right);
    EXPECT_EQ(raw.focus_move, c.move);
    EXPECT_EQ(raw.press_focused, c.press);
    EXPECT_EQ(raw.back_pressed, c.back);
    EXPECT_EQ(raw.pause_pressed, c.pause);
}

const GamepadState kIdle = pad();
// Negative y is up, which maps to forward.
const GamepadState kStickUp = with([](GamepadState& g) { g.stick_y = -0.9f; });
// Both axes are far enough over to steer, so forward and left are held together, but a frame
// carries a single focus move and the table expects Up.
const GamepadState kStickLeftUp =
    with([](GamepadState& g) { g.stick_x = -0.7f, g.stick_y = -0.7f; });
// Both axes lean too little to count: 0.45 gives nothing here, while 0.7 steers in the state
// above.
const GamepadState kStickSlight =
    with([](GamepadState& g) { g.stick_x = 0.3f, g.stick_y = 0.45f; });
const GamepadState kDpadRight = with([](GamepadState& g) { g.dpad_right = true; });
const GamepadState kDpadDown = with([](GamepadState& g) { g.dpad_down = true; });
const GamepadState kSouth = with([](GamepadState& g) { g.south = true; });
const GamepadState kEast = with([](GamepadState& g) { g.east = true; });
const GamepadState kStart = with([](GamepadState& g) { g.start = true; });
const GamepadState kRightShoulder = with([](GamepadState& g) { g.right_shoulder = true; });
const GamepadState kLeftShoulder = with([](GamepadState& g) { g.left_shoulder = true; });
// Clears the connected flag alone, so a button that was down stays down in the copy. That lets the
// table check that a disconnected pad's south button is ignored.
GamepadState unplugged(GamepadState g) {
    g.connected = false;
    return g;
}

// The second state decides whether an input is new: south after idle is a press, south after south
// is not. A pad that was disconnected last frame counts as having had nothing down, so south
// already held when it is plugged in gives a press.
INSTANTIATE_TEST_SUITE_P(
    Cases, MapGamepad,
    ::testing::Values(
        PadCase{"idle", kIdle, kIdle, {}, FocusMove::None, false, false, false},
        PadCase{"stick up pushed: forward held, focus up",
                kStickUp,
                kIdle,
                {true, false, false, false},
                FocusMove::Up,
                false,
                false,
                false},
        PadCase{"stick up held: forward, no second move",
                kStickUp,
                kStickUp,
                {true, false, false, false},
                FocusMove::None,
                false,
                false,
                false},
        PadCase{"stick up and left: forward and left",
                kStickLeftUp,
                kIdle,
                {true, false, true, false},
                FocusMove::Up,
                false,
                false,
                false},
        PadCase{"stick barely leaning: nothing",
                kStickSlight,
                kIdle,
                {},
                FocusMove::None,
                false,
                false,
                false},
        PadCase{"d-pad right",
                kDpadRight,
                kIdle,
                {false, false, false, true},
                FocusMove::Right,
                false,
                false,
                false},
        PadCase{"d-pad down held",
                kDpadDown,
                kDpadDown,
                {false, true, false, false},
                FocusMove::None,
                false,
                false,
                false},
        PadCase{"south pressed", kSouth, kIdle, {}, FocusMove::None, true, false, false},
        PadCase{"south held", kSouth, kSouth, {}, FocusMove::None, false, false, false},
        PadCase{"east is the back key", kEast, kIdle, {}, FocusMove::None, false, true, false},
        PadCase{"start pauses", kStart, kIdle, {}, FocusMove::None, false, false, true},
        PadCase{"right shoulder: next",
                kRightShoulder,
                kIdle,
                {},
                FocusMove::Next,
                false,
                false,
                false},
        PadCase{"left shoulder: previous",
                kLeftShoulder,
                kIdle,
                {},
                FocusMove::Previous,
                false,
                false,
                false},
        PadCase{"unplugged: nothing",
                unplugged(kSouth),
                kIdle,
                {},
                FocusMove::None,
                false,
                false,
                false},
        PadCase{"plugged in with south held: a press",
                kSouth,
                unplugged(kIdle),
                {},
                FocusMove::None,
                true,
                false,
                false}),
    [](const ::testing::TestParamInfo<PadCase>& info) {
        // Test names may hold only letters, digits and underscores, so other characters are
        // dropped and the next letter is made a capital: "d-pad right" becomes "DPadRight". Two
        // names that differ in punctuation or spacing alone could clash.
        std::string id;
        bool up = true;
        for (const char* c = info.param.name; *c; ++c) {
            // The cast is needed because isalnum and toupper are undefined for negative char
            // values.
            if (std::isalnum(static_cast<unsigned char>(*c))) {
                id += up ? static_cast<char>(std::toupper(static_cast<unsigned char>(*c))) : *c;
                up = false;
            } else {
                up = true;
            }
        }
        return id;
    });

TEST(MapGamepadKeys, AddToTheKeyboardsKeys) {
    RawInput raw;
    raw.keys.left = true;  // held on the keyboard
    // The same state is passed twice, so the d-pad is held and not newly pressed; right must still
    // be set, and the keyboard's left must survive.
    map_gamepad(kDpadRight, kDpadRight, raw);
    EXPECT_TRUE(raw.keys.left);
    EXPECT_TRUE(raw.keys.right);
}

}  // namespace
}  // namespace engine
