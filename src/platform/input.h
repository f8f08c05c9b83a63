// Input as the game sees it: the pointer (mouse or touch) and the back key,
// sampled once at the start of each frame. Backends fill RawInput; the engine
// turns it into InputState (the keyboard steering maps keys onto the pointer).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/prefs.h"
#include "platform/settings.h"

namespace engine {

// Steering keys held this frame (W/A/S/D or the arrows).
struct SteeringKeys {
    bool forward = false, back = false, left = false, right = false;
    bool any() const { return forward || back || left || right; }
};

// A move of the focus between HUD buttons: a gamepad's D-pad or stick
// (up, down, left, right) or its shoulder buttons (next, previous).
enum class FocusMove : std::uint8_t { None, Up, Down, Left, Right, Next, Previous };

// A finger on a touch screen, in screen pixels; `id` stays the same from the
// finger's touch until it is lifted.
struct TouchPoint {
    std::int64_t id = 0;
    Vec2 at{0, 0};
};

// Keys and buttons only tools read (the level editor); the game never does,
// and recordings leave them out.
struct ToolInput {
    bool edit_pressed = false;  // F2 went down this frame
    bool ctrl = false, shift = false;
    bool secondary_held = false;  // the right mouse button
    bool middle_held = false;
    float wheel = 0;              // notches this frame, away from the player positive
    std::string letters;          // letter keys a-z that went down this frame, lower case
    bool delete_pressed = false;  // Delete
    bool escape_pressed = false;  // Escape (also reported as back_pressed)
    bool tab_pressed = false;
    bool arrows[4] = {false, false, false, false};  // left, right, up, down went down this frame
};

// What a backend reports for one frame.
struct RawInput {
    bool pointer_held = false;  // mouse button 0 or a touch
    Vec2 pointer{0, 0};         // screen pixels, (0,0) top-left
    bool back_pressed = false;  // Escape or the Android back key went down this frame
    SteeringKeys keys;
    bool pause_pressed = false;       // P went down this frame
    bool overlay_pressed = false;     // F3
    bool fullscreen_pressed = false;  // F11
    bool reload_pressed = false;      // F5: content reload
    bool focus_lost = false;          // the window lost the keyboard focus this frame
    bool quit_requested = false;      // window closed
    // The name of a key that went down this frame ("W", "Up", "Space"), for
    // the settings that rebind keys; auto-repeats give none.
    std::string key_pressed;
    std::string typed;  // UTF-8 text typed this frame
    bool backspace_pressed = false;
    bool enter_pressed = false;
    FocusMove focus_move = FocusMove::None;  // this frame
    bool press_focused = false;  // press the focused HUD button (a gamepad's south button)
    // The fingers down now, in the order they touched (several at once on a
    // phone); with any, pointer_held is set and the input chain picks which
    // finger is this frame's pointer.
    std::vector<TouchPoint> touches;
    // A phone's life cycle, this frame: the app went into the background (it
    // may be killed there), came back, or the system is short of memory.
    bool entered_background = false;
    bool entered_foreground = false;
    bool low_memory = false;
    ToolInput tool;
};

// The keyboard: keys named as the keyboard names them ("W", "Up", "F3")
// going down and up become raw input. The bound keys steer and pause (W A S
// D and P unless rebound), the arrows always steer too, Escape is the back
// key, F3, F5 and F11 are the program's. A key held down repeats nothing:
// an auto-repeat presses no key and names none.
class Keyboard {
  public:
    void set_bindings(const KeyBindings& keys) { bindings_ = keys; }
    const KeyBindings& bindings() const { return bindings_; }
    void key(const std::string& name, bool down, bool repeat, RawInput& raw);
    // Keys let go while another window had the focus never arrive.
    void release_all() { bound_ = arrows_ = SteeringKeys{}; }
    SteeringKeys held() const;

  private:
    KeyBindings bindings_;
    SteeringKeys bound_, arrows_;
};

// What the game reads.
struct InputState {
    bool pointer_held = false;
    Vec2 pointer{0, 0};
    bool back_pressed = false;
    std::string key_pressed;  // the name of a key that went down this frame (rebinding)
    // Pointer went down / up this frame (for HUD buttons).
    bool pointer_down = false;
    bool pointer_up = false;
};

// Where the four control objects appear on screen this frame; a key held with
// no matching control on screen does nothing.
struct ControlScreenPoints {
    bool has_forward = false, has_back = false, has_left = false, has_right = false;
    Vec2 forward, back, left, right;
};

// Keyboard steering: a held steering key holds the pointer over the matching
// control object, so keys go through the same code as touch. When a real
// pointer is held it wins. With several keys held, forward/back win over
// left/right only if no turn key is held: a turn key held together with
// forward alternates frames between the two, so both act (a thumb sliding
// between controls does the same).
InputState map_steering_keys(const RawInput& raw, const ControlScreenPoints& controls,
                             std::uint64_t frame_index);

// Sets pointer_down / pointer_up from whether the pointer was held last frame
// (map_steering_keys sees one frame only, so the engine keeps that bit).
void set_pointer_edges(InputState& state, bool was_held);

// A timed script of input for tests and the headless runner. One event a line:
//   <seconds> down <x> <y>      pointer pressed (held) at screen point x, y
//   <seconds> move <x> <y>      pointer moved while held
//   <seconds> up                pointer released
//   <seconds> back              back key pressed
//   <seconds> key <name> down|up   steering key: forward, back, left, right
//   <seconds> click <x> <y>     pointer pressed at x, y and released the next frame
//   <seconds> text "<utf-8>"    typed into the focused field (\" \\ \n \t escapes)
//   <seconds> backspace         backspace key
//   <seconds> enter             enter key (ends the edit of the focused field)
//   <seconds> focus <where>     moves the HUD focus: up, down, left, right, next, previous
//   <seconds> press             presses the focused HUD button
//   <seconds> screen <w> <h>    the screen is w x h pixels from then on (a window resized)
//   <seconds> pause             the pause key (P unless rebound)
//   <seconds> unfocus           the window lost the keyboard focus
//   <seconds> fullscreen        F11
//   <seconds> overlay           F3
//   <seconds> reload            F5
//   <seconds> keypress "<name>" a key went down, by its name ("Up", "W"): the
//                               pause menu's keys and its rebinding
// and, before the first event, the preference store the run starts from:
//   pref "<key>" int|float <number>
//   pref "<key>" string "<utf-8>"
// Blank lines are ignored; '#' starts a comment (outside a text's quotes).
// Times are seconds of real (frame) time from the start of the run and must
// not decrease.
class ScriptedInput {
  public:
    // Returns false and sets `error` ("FILE:LINE: what") on a malformed script.
    bool parse(const std::string& text, const std::string& file_name, std::string& error);
    // Advances to `now` and returns the raw input for the frame.
    RawInput sample(double now);
    // The screen size of the last "screen" event sampled; false before one.
    bool screen_size(Vec2& out) const;

    // A "pref" line: a key of the store the recorded run started from.
    using Pref = PrefStore::Entry;
    const std::vector<Pref>& prefs() const { return prefs_; }

    // The scene and seed a recording names in its head ("# It started in
    // LEVEL1 with --seed 7;"); empty and false for a script written by hand.
    const std::string& recorded_scene() const { return recorded_scene_; }
    bool recorded_seed(std::uint64_t& out) const {
        out = recorded_seed_;
        return has_recorded_seed_;
    }
    // A warning when this run is not the one recorded (another scene or
    // seed), which the script then will not replay; "" when it is, or when
    // the script names neither.
    std::string mismatch(const std::string& file_name, const std::string& scene,
                         std::uint64_t seed) const;

  private:
    struct Event {
        double time;
        enum Kind {
            Down,
            Move,
            Up,
            Back,
            KeyDown,
            KeyUp,
            Click,
            Text,
            Backspace,
            Enter,
            Focus,
            Press,
            Screen,
            Pause,
            Unfocus,
            Fullscreen,
            Overlay,
            Reload,
            KeyPress
        } kind;
        Vec2 point;  // Screen: the size
        int key;     // 0 forward, 1 back, 2 left, 3 right
        std::string text;
        FocusMove focus = FocusMove::None;
    };
    std::vector<Event> events_;
    std::vector<Pref> prefs_;
    std::string recorded_scene_;
    std::uint64_t recorded_seed_ = 0;
    bool has_recorded_seed_ = false;
    std::size_t next_ = 0;
    bool held_ = false;
    bool release_next_ = false;  // a click's release, due at the next sample
    Vec2 pointer_{0, 0};
    SteeringKeys keys_;
    bool has_screen_ = false;
    Vec2 screen_{0, 0};
};

// The name of a focus move in scripts ("up" ... "previous"); "" for None.
const char* focus_move_name(FocusMove m);

}  // namespace engine
