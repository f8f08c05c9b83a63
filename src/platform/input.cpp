/*
 * Turns keys and scripted events into a frame's RawInput, and RawInput into the InputState with a
 * single pointer. Keyboard collects key events as they come, while ScriptedInput checks a whole
 * script in parse and replays it by time in sample. Either way the steering keys end up in
 * raw.keys, which map_steering_keys turns into a pointer held on an on-screen control.
 * set_pointer_edges then compares that final held state with the previous one, so it has to run
 * after the mapping.
 */
#include "platform/input.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace engine {

// Leaves pointer_down and pointer_up alone; set_pointer_edges fills them in once pointer_held is
// settled.
InputState map_steering_keys(const RawInput& raw, const ControlScreenPoints& controls,
                             std::uint64_t frame_index) {
    InputState state;
    state.back_pressed = raw.back_pressed;
    state.key_pressed = raw.key_pressed;
    if (raw.pointer_held) {
        // A real finger or mouse button always wins over the keys.
        state.pointer_held = true;
        state.pointer = raw.pointer;
        return state;
    }
    // Without a chosen control the pointer still follows the real position, though it is not held.
    state.pointer = raw.pointer;

    // Candidates: one along (forward beats back), one across (left beats
    // right), each only when its control object is on screen.
    const Vec2* along = nullptr;
    const Vec2* across = nullptr;
    // A held key whose control is absent does not block its opposite: with forward and back both
    // held and only the back control there, back is used.
    if (raw.keys.forward && controls.has_forward)
        along = &controls.forward;
    else if (raw.keys.back && controls.has_back)
        along = &controls.back;
    if (raw.keys.left && controls.has_left)
        across = &controls.left;
    else if (raw.keys.right && controls.has_right)
        across = &controls.right;

    const Vec2* chosen = nullptr;
    // One pointer cannot be on two controls at once, so a diagonal takes turns by frame: frame 10
    // presses the along control, frame 11 the across one.
    if (along && across)
        chosen = (frame_index % 2 == 0) ? along : across;
    else
        chosen = along ? along : across;
    if (chosen) {
        state.pointer_held = true;
        state.pointer = *chosen;
    }
    return state;
}

// `was_held` is the held state of the frame before. Going from one control straight to another
// keeps the pointer held, so the alternating diagonal above makes no new edges.
void set_pointer_edges(InputState& state, bool was_held) {
    state.pointer_down = state.pointer_held && !was_held;
    state.pointer_up = !state.pointer_held && was_held;
}

// Takes one key event. Steering keys follow both press and release, while the one-shot flags in
// `raw` are set only by a first press and are not cleared here.
void Keyboard::key(const std::string& name, bool down, bool repeat, RawInput& raw) {
    const bool first = down && !repeat;
    if (first) raw.key_pressed = name;
    // The order here has to match `arrows` and the first four entries of bindings_.names, since
    // one index serves all three.
    bool SteeringKeys::*const steer[] = {&SteeringKeys::forward, &SteeringKeys::back,
                                         &SteeringKeys::left, &SteeringKeys::right};
    static const char* const arrows[] = {"Up", "Down", "Left", "Right"};
    for (int i = 0; i < 4; ++i) {
        // Bound keys and arrows are kept apart so that letting go of one does not drop the other:
        // with the forward key and Up both held, releasing Up still leaves forward held.
        if (name == bindings_.names[i]) bound_.*steer[i] = down;
        if (name == arrows[i]) arrows_.*steer[i] = down;
    }
    if (!first) return;
    // These tests are independent, so one key can set several flags: with pause bound to Escape, a
    // press sets both pause_pressed and back_pressed.
    if (name == bindings_[BoundKey::Pause]) raw.pause_pressed = true;
    if (name == "Escape" || name == "AC Back") raw.back_pressed = true;
    if (name == "F3") raw.overlay_pressed = true;
    if (name == "F5") raw.reload_pressed = true;
    if (name == "F11") raw.fullscreen_pressed = true;
    if (name == "Backspace") raw.backspace_pressed = true;
    if (name == "Return" || name == "Keypad Enter") raw.enter_pressed = true;
}

SteeringKeys Keyboard::held() const {
    return {bound_.forward || arrows_.forward, bound_.back || arrows_.back,
            bound_.left || arrows_.left, bound_.right || arrows_.right};
}

namespace {

// Reads a whole token as a finite number; "1.5x" or "abc" are errors, not 0.
bool read_number(const std::string& token, double& out) {
    // strtod would stop at the start of an empty token, which is also its end, and it would pass
    // as 0.
    if (token.empty()) return false;
    // strtod sets errno on a range error but does not clear it on success, so an old value would
    // fail a good number.
    errno = 0;
    char* end = nullptr;
    out = std::strtod(token.c_str(), &end);
    // Refuses trailing characters, out-of-range values such as 1e999, and the words "inf" and
    // "nan", which strtod accepts.
    return errno == 0 && end == token.c_str() + token.size() && std::isfinite(out);
}

// Compares with focus_move_name, so the script's words and the names stay the same. None is left
// out because its name is empty.
bool parse_focus(const std::string& name, FocusMove& out) {
    for (FocusMove m : {FocusMove::Up, FocusMove::Down, FocusMove::Left, FocusMove::Right,
                        FocusMove::Next, FocusMove::Previous})
        if (name == focus_move_name(m)) {
            out = m;
            return true;
        }
    return false;
}

// The number is stored in Event::key, and sample picks the steering key by it, so the two must
// agree; -1 means unknown.
int key_index(const std::string& name) {
    if (name == "forward") return 0;
    if (name == "back") return 1;
    if (name == "left") return 2;
    if (name == "right") return 3;
    return -1;
}

// The quoted text at `at` (just after the opening quote) up to the closing
// quote, with \" \\ \n \t; `at` ends just past the closing quote.
bool read_quoted(const std::string& line, std::size_t& at, std::string& out, std::string& why) {
    out.clear();
    while (at < line.size()) {
        char c = line[at++];
        if (c == '"') return true;
        if (c != '\\') {
            out += c;
            continue;
        }
        // A backslash at the very end of the line escapes nothing, so the text counts as unclosed.
        if (at >= line.size()) break;
        char e = line[at++];
        if (e == '"' || e == '\\')
            out += e;
        else if (e == 'n')
            out += '\n';
        else if (e == 't')
            out += '\t';
        else {
            why = std::string("unknown escape \"\\") + e + "\" in text";
            return false;
        }
    }
    why = "text has no closing quote";
    return false;
}

// The rest of a line from `at`: only spaces and a comment may follow.
bool only_comment_after(const std::string& line, std::size_t at) {
    // The '#' needs no space before it, and an `at` at the line's end finds nothing, which is
    // fine.
    std::size_t p = line.find_first_not_of(" \t", at);
    return p == std::string::npos || line[p] == '#';
}

// `pref "<key>" int|float <number>` or `pref "<key>" string "<text>"`.
bool parse_pref(const std::string& line, std::size_t at, ScriptedInput::Pref& out,
                std::string& why) {
    // `at` starts just past the word "pref" and moves along part by part. For `pref "speed" int 5
    // # note` the key is speed, the type int, the value 5, and the check at the end accepts the
    // comment.
    at = line.find_first_not_of(" \t", at);
    if (at == std::string::npos || line[at] != '"') {
        why = "\"pref\" needs a quoted key";
        return false;
    }
    ++at;
    if (!read_quoted(line, at, out.key, why)) return false;
    std::size_t t0 = line.find_first_not_of(" \t", at);
    std::size_t t1 = t0 == std::string::npos ? std::string::npos : line.find_first_of(" \t", t0);
    const std::string type =
        t0 == std::string::npos ? "" : line.substr(t0, t1 == std::string::npos ? t1 : t1 - t0);
    // With nothing after the type, `at` is the line's end, so the value comes out empty and is
    // reported as missing its quotes or as a bad number.
    at = t1 == std::string::npos ? line.size() : t1;
    if (type == "string") {
        std::size_t q = line.find_first_not_of(" \t", at);
        if (q == std::string::npos || line[q] != '"') {
            why = "a string pref needs a quoted value";
            return false;
        }
        at = q + 1;
        if (!read_quoted(line, at, out.s, why)) return false;
        // `type` tells which field holds the value: 's' for s, 'i' for i, 'f' for f.
        out.type = 's';
    } else if (type == "int" || type == "float") {
        std::size_t v0 = line.find_first_not_of(" \t", at);
        // A number also ends at '#', so `int 5#note` reads 5.
        std::size_t v1 =
            v0 == std::string::npos ? std::string::npos : line.find_first_of(" \t#", v0);
        const std::string value =
            v0 == std::string::npos ? "" : line.substr(v0, v1 == std::string::npos ? v1 : v1 - v0);
        double v = 0;
        if (!read_number(value, v)) {
            why = "bad " + type + " value \"" + value + "\"";
            return false;
        }
        if (type == "int") {
            // Checked while still a double, because converting an out-of-range value to int32_t is
            // undefined. 3.0 and 1e3 pass; 2.5 and 2147483648 do not.
            if (v != std::floor(v) || v < -2147483648.0 || v > 2147483647.0) {
                why = "int value " + value + " is not a 32-bit whole number";
                return false;
            }
            out.type = 'i';
            out.i = static_cast<std::int32_t>(v);
        } else {
            out.type = 'f';
            out.f = static_cast<float>(v);
        }
        at = v1 == std::string::npos ? line.size() : v1;
    } else {
        why = "pref type must be int, float or string, not \"" + type + "\"";
        return false;
    }
    if (!only_comment_after(line, at)) {
        why = "unexpected text after the pref's value";
        return false;
    }
    return true;
}

}  // namespace

// Returns string literals, so the pointer stays good; None, or a value outside the enum, gives "".
const char* focus_move_name(FocusMove m) {
    switch (m) {
        case FocusMove::Up:
            return "up";
        case FocusMove::Down:
            return "down";
        case FocusMove::Left:
            return "left";
        case FocusMove::Right:
            return "right";
        case FocusMove::Next:
            return "next";
        case FocusMove::Previous:
            return "previous";
        case FocusMove::None:
            break;
    }
    return "";
}

// Reads into locals and replaces the members only when every line is good, so a failed parse
// leaves the earlier script and its replay position as they were. Blank and comment lines are
// skipped, and a text with no events is accepted.
bool ScriptedInput::parse(const std::string& text, const std::string& file_name,
                          std::string& error) {
    std::vector<Event> events;
    std::vector<Pref> prefs;
    std::istringstream lines(text);
    std::string line;
    int line_no = 0;
    double last_time = 0;
    // Follows the pointer through the script's lines, apart from held_, so an impossible order
    // such as "up" before "down" is refused here and sample need not check it.
    bool held = false;
    // Returns false so that a caller can report and leave in one statement; line_no is the line
    // being read, counted from 1.
    auto fail = [&](const std::string& what) {
        error = file_name + ":" + std::to_string(line_no) + ": " + what;
        return false;
    };
    while (std::getline(lines, line)) {
        ++line_no;
        // getline leaves the '\r' of a Windows line ending on the line, where it would stick to
        // the last word.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // "pref" has to be a whole word: a line starting with "prefix" goes on as an event and
        // fails for its bad time.
        if (std::size_t p = line.find_first_not_of(" \t");
            p != std::string::npos && line.compare(p, 4, "pref") == 0 &&
            (p + 4 == line.size() || line[p + 4] == ' ' || line[p + 4] == '\t')) {
            if (!events.empty()) return fail("\"pref\" lines come before the first event");
            Pref pref;
            std::string why;
            if (!parse_pref(line, p + 4, pref, why)) return fail(why);
            prefs.push_back(pref);
            continue;
        }
        // A text event keeps its quoted part whole: '#' and spaces inside
        // are typed, not a comment.
        std::string quoted;
        bool has_quoted = false;
        // A quote after a '#' belongs to a comment and is left alone. With no '#', find gives
        // npos, which is greater than any q.
        if (std::size_t q = line.find('"'); q != std::string::npos && line.find('#') > q) {
            std::size_t at = q + 1;
            std::string why;
            if (!read_quoted(line, at, quoted, why)) return fail(why);
            has_quoted = true;
            // An empty pair of quotes stands in for the text, spaced so that it splits off as one
            // token. `1.5 text "a # b" # note` keeps `a # b` in `quoted` and leaves the tokens
            // 1.5, text and "". Only the first quoted part is lifted out; another one is caught as
            // extra text below.
            line = line.substr(0, q) + " \"\" " + line.substr(at);
        }
        std::istringstream in(line);
        std::vector<std::string> tok;
        for (std::string t; in >> t;) {
            // Only a token that begins with '#' starts a comment, so `up#x` is read as an unknown
            // event.
            if (t[0] == '#') break;
            tok.push_back(t);
        }
        if (tok.empty()) continue;

        Event e{};
        if (!read_number(tok[0], e.time)) return fail("bad time \"" + tok[0] + "\"");
        if (e.time < 0) return fail("time " + tok[0] + " is negative");
        // Equal times are allowed and keep their order in the script. sample relies on this
        // sorting, since it stops at the first event still to come.
        if (e.time < last_time) {
            std::ostringstream m;
            m << "time " << e.time << " is before the previous event's " << last_time;
            return fail(m.str());
        }
        if (tok.size() < 2) return fail("missing event after the time");
        const std::string& kind = tok[1];
        // Tokens a good line has, counting the time and the event name; kinds with arguments raise
        // it, and the check after the chain refuses more.
        std::size_t expected = 2;
        if (kind == "down" || kind == "move") {
            expected = 4;
            if (tok.size() < 4) return fail("\"" + kind + "\" needs x and y");
            double x = 0, y = 0;
            if (!read_number(tok[2], x)) return fail("bad x \"" + tok[2] + "\"");
            if (!read_number(tok[3], y)) return fail("bad y \"" + tok[3] + "\"");
            e.point = Vec2(static_cast<float>(x), static_cast<float>(y));
            if (kind == "down") {
                if (held) return fail("\"down\" while the pointer is already held");
                e.kind = Event::Down;
                held = true;
            } else {
                if (!held) return fail("\"move\" while the pointer is not held");
                e.kind = Event::Move;
            }
        } else if (kind == "up") {
            if (!held) return fail("\"up\" while the pointer is not held");
            e.kind = Event::Up;
            held = false;
        } else if (kind == "click") {
            expected = 4;
            if (tok.size() < 4) return fail("\"click\" needs x and y");
            double x = 0, y = 0;
            if (!read_number(tok[2], x)) return fail("bad x \"" + tok[2] + "\"");
            if (!read_number(tok[3], y)) return fail("bad y \"" + tok[3] + "\"");
            // `held` stays false after a click, because sample releases the pointer by itself one
            // call later.
            if (held) return fail("\"click\" while the pointer is held");
            e.point = Vec2(static_cast<float>(x), static_cast<float>(y));
            e.kind = Event::Click;
        } else if (kind == "text") {
            expected = 3;
            if (!has_quoted || tok.size() < 3 || tok[2] != "\"\"")
                return fail("\"text\" needs a quoted text");
            e.kind = Event::Text;
            e.text = quoted;
        } else if (kind == "keypress") {
            expected = 3;
            // An empty name is refused because sample takes an empty key_pressed to mean that no
            // key was pressed yet.
            if (!has_quoted || tok.size() < 3 || tok[2] != "\"\"" || quoted.empty())
                return fail("\"keypress\" needs a quoted key name");
            e.kind = Event::KeyPress;
            e.text = quoted;
        } else if (kind == "pause") {
            e.kind = Event::Pause;
        } else if (kind == "unfocus") {
            e.kind = Event::Unfocus;
        } else if (kind == "fullscreen") {
            e.kind = Event::Fullscreen;
        } else if (kind == "overlay") {
            e.kind = Event::Overlay;
        } else if (kind == "reload") {
            e.kind = Event::Reload;
        } else if (kind == "backspace") {
            e.kind = Event::Backspace;
        } else if (kind == "enter") {
            e.kind = Event::Enter;
        } else if (kind == "back") {
            e.kind = Event::Back;
        } else if (kind == "press") {
            e.kind = Event::Press;
        } else if (kind == "focus") {
            expected = 3;
            if (tok.size() < 3 || !parse_focus(tok[2], e.focus))
                return fail("\"focus\" needs up, down, left, right, next or previous");
            e.kind = Event::Focus;
        } else if (kind == "screen") {
            expected = 4;
            if (tok.size() < 4) return fail("\"screen\" needs a width and a height");
            double w = 0, h = 0;
            if (!read_number(tok[2], w) || !read_number(tok[3], h) || w < 1 || h < 1 || w > 16384 ||
                h > 16384)
                return fail("bad screen size \"" + tok[2] + " " + tok[3] +
                            "\" (1 to 16384 pixels each)");
            // `point` carries the width and height here, not a position.
            e.point = Vec2(static_cast<float>(w), static_cast<float>(h));
            e.kind = Event::Screen;
        } else if (kind == "key") {
            expected = 4;
            if (tok.size() < 4) return fail("\"key\" needs a name and down|up");
            // Unlike the pointer, keys are not checked for being down already; a repeated "down"
            // just sets the same state again.
            e.key = key_index(tok[2]);
            if (e.key < 0)
                return fail("unknown key \"" + tok[2] + "\" (forward, back, left, right)");
            if (tok[3] == "down")
                e.kind = Event::KeyDown;
            else if (tok[3] == "up")
                e.kind = Event::KeyUp;
            else
                return fail("key state must be down or up, not \"" + tok[3] + "\"");
        } else {
            return fail("unknown event \"" + kind +
                        "\" (down, move, up, click, back, key, text, backspace, enter, focus, "
                        "press, screen, pause, unfocus, fullscreen, overlay, reload, keypress)");
        }
        if (tok.size() > expected)
            return fail("unexpected \"" + tok[expected] + "\" at end of line");
        last_time = e.time;
        events.push_back(e);
    }
    // Every line was good, so the new script takes over and the replay starts from its beginning,
    // with nothing held. screen_ may keep an old size, but has_screen_ hides it.
    events_ = std::move(events);
    prefs_ = std::move(prefs);
    has_screen_ = false;
    next_ = 0;
    held_ = false;
    release_next_ = false;
    pointer_ = Vec2(0, 0);
    keys_ = SteeringKeys{};
    return true;
}

// Applies the events due by `now` and returns one frame's input. `raw` starts fresh, so presses
// last a single call, while the held state, pointer and keys live in members and carry over. An
// event that must wait stays at next_ and is tried first on the next call.
RawInput ScriptedInput::sample(double now) {
    RawInput raw;
    bool pressed_now = false;
    // Remembered before the flag is cleared, since the loop must still know that this frame shows
    // a click's release.
    const bool released_now = release_next_;
    if (release_next_) {
        held_ = false;
        release_next_ = false;
    }
    while (next_ < events_.size() && events_[next_].time <= now) {
        const Event& e = events_[next_];
        // A press and release inside one frame: show the press this frame and
        // the release the next, so the game sees the tap. A second press in
        // the frame of a click waits for the release to be seen.
        const bool press = e.kind == Event::Down || e.kind == Event::Click;
        // Stops the loop instead of skipping the event, so later ones cannot overtake it. With
        // "down" and "up" both at time 1, the first call returns held and the next one released.
        if ((e.kind == Event::Up || press) && pressed_now) break;
        // A new press now would hide the release. Two clicks at the same time therefore take four
        // calls: held, released, held, released.
        if (press && released_now) break;
        // One focus move and one press of the focused button a frame: a
        // second waits for the next frame, so each one counts.
        if (e.kind == Event::Focus && raw.focus_move != FocusMove::None) break;
        if (e.kind == Event::Press && raw.press_focused) break;
        // `raw` has room for one key name, so a second key press waits instead of replacing the
        // first.
        if (e.kind == Event::KeyPress && !raw.key_pressed.empty()) break;
        if (e.kind == Event::Pause && raw.pause_pressed) break;
        // The breaks inside the switch leave only the switch; those above end the loop.
        switch (e.kind) {
            case Event::Down:
                held_ = true;
                pressed_now = true;
                pointer_ = e.point;
                break;
            case Event::Click:
                held_ = true;
                pressed_now = true;
                // The release comes at the start of the next call, whatever its time, so a click
                // is held for exactly one sample.
                release_next_ = true;
                pointer_ = e.point;
                break;
            case Event::Text:
                // Texts due in the same frame are joined in script order.
                raw.typed += e.text;
                break;
            case Event::Backspace:
                raw.backspace_pressed = true;
                break;
            case Event::Enter:
                raw.enter_pressed = true;
                break;
            case Event::Move:
                pointer_ = e.point;
                break;
            case Event::Up:
                held_ = false;
                break;
            case Event::Back:
                raw.back_pressed = true;
                break;
            case Event::Press:
                raw.press_focused = true;
                break;
            case Event::Focus:
                raw.focus_move = e.focus;
                break;
            case Event::Screen:
                // The size stays until another screen event replaces it; screen_size hands it out.
                has_screen_ = true;
                screen_ = e.point;
                break;
            case Event::Pause:
                raw.pause_pressed = true;
                break;
            case Event::Unfocus:
                raw.focus_lost = true;
                break;
            case Event::Fullscreen:
                raw.fullscreen_pressed = true;
                break;
            case Event::Overlay:
                raw.overlay_pressed = true;
                break;
            case Event::Reload:
                raw.reload_pressed = true;
                break;
            case Event::KeyPress:
                raw.key_pressed = e.text;
                break;
            case Event::KeyDown:
            case Event::KeyUp: {
                bool down = e.kind == Event::KeyDown;
                if (e.key == 0) keys_.forward = down;
                if (e.key == 1) keys_.back = down;
                if (e.key == 2) keys_.left = down;
                if (e.key == 3) keys_.right = down;
                break;
            }
        }
        // Reached only once the event has been applied, so an event that was put off is not lost.
        ++next_;
    }
    // Read after the loop, so several moves due in one frame show only the last position.
    raw.pointer_held = held_;
    raw.pointer = pointer_;
    raw.keys = keys_;
    return raw;
}

// Leaves `out` untouched and returns false until a screen event has been played, so the caller's
// own size can stand.
bool ScriptedInput::screen_size(Vec2& out) const {
    if (has_screen_) out = screen_;
    return has_screen_;
}

}  // namespace engine
