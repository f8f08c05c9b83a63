// A game controller as the game reads it: its stick and D-pad steer like
// the steering keys, its south button presses the focused HUD button, its
// east button is the back key, its shoulder buttons step the focus through
// the HUD's buttons and its start button pauses. The window reads the
// controller's state each frame; map_gamepad turns it into raw input, a pure
// function the tests drive without a controller.
#pragma once

#include "platform/input.h"

namespace engine {

struct GamepadState {
    bool connected = false;
    float stick_x = 0, stick_y = 0;  // the left stick, -1..1, y down as SDL gives it
    bool dpad_up = false, dpad_down = false, dpad_left = false, dpad_right = false;
    bool south = false, east = false;  // A and B on an Xbox layout
    bool left_shoulder = false, right_shoulder = false;
    bool start = false;
};

// How far the stick must lean to count as a direction.
constexpr float kStickThreshold = 0.5f;

// Adds the controller's input to `raw` (whose keys the keyboard has set):
// held directions hold the steering keys; a direction, button or shoulder
// that went down since `before` moves or presses once.
void map_gamepad(const GamepadState& now, const GamepadState& before, RawInput& raw);

}  // namespace engine
