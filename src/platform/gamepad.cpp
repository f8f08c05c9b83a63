/*
 * Merges a controller's state into raw input: held directions act as steering keys, while changes
 * since the previous state become single presses and focus moves.
 */
#include "platform/gamepad.h"

namespace engine {

namespace {

SteeringKeys directions(const GamepadState& g) {
    SteeringKeys k;
    if (!g.connected) return k;
    // Up is negative y. A lean of exactly the threshold does not count, and a diagonal can hold
    // two directions.
    k.forward = g.dpad_up || g.stick_y < -kStickThreshold;
    k.back = g.dpad_down || g.stick_y > kStickThreshold;
    k.left = g.dpad_left || g.stick_x < -kStickThreshold;
    k.right = g.dpad_right || g.stick_x > kStickThreshold;
    return k;
}

bool went_down(bool now, bool before) {
    return now && !before;
}

}  // namespace

void map_gamepad(const GamepadState& now, const GamepadState& before, RawInput& raw) {
    if (!now.connected) return;
    const SteeringKeys held = directions(now);
    const SteeringKeys was = directions(before);
    // Joined by "or", so a centred stick does not release a key the keyboard holds.
    raw.keys.forward = raw.keys.forward || held.forward;
    raw.keys.back = raw.keys.back || held.back;
    raw.keys.left = raw.keys.left || held.left;
    raw.keys.right = raw.keys.right || held.right;

    const bool before_on = before.connected;
    // A state from before the controller was connected counts as nothing held, so a button already
    // down when it connects is a press.
    auto edge = [&](bool n, bool b) { return went_down(n, before_on && b); };
    // One focus move at most per call, directions before shoulders. A stick going from 0.4 to 0.6
    // moves the focus; from 0.6 to 0.8 it does not.
    if (edge(held.forward, was.forward))
        raw.focus_move = FocusMove::Up;
    else if (edge(held.back, was.back))
        raw.focus_move = FocusMove::Down;
    else if (edge(held.left, was.left))
        raw.focus_move = FocusMove::Left;
    else if (edge(held.right, was.right))
        raw.focus_move = FocusMove::Right;
    else if (edge(now.right_shoulder, before.right_shoulder))
        raw.focus_move = FocusMove::Next;
    else if (edge(now.left_shoulder, before.left_shoulder))
        raw.focus_move = FocusMove::Previous;
    if (edge(now.south, before.south)) raw.press_focused = true;
    if (edge(now.east, before.east)) raw.back_pressed = true;
    if (edge(now.start, before.start)) raw.pause_pressed = true;
}

}  // namespace engine
