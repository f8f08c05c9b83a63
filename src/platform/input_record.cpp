/*
 * Writes raw input as the text script that ScriptedInput parses, and loads such a script and its
 * preferences back. The recorder remembers the last screen size, steering keys and pointer, so
 * lasting states are written only when they change, while one-frame presses get a line each time.
 * Text collects in one buffer until take() empties it.
 */
#include "platform/input_record.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace engine {

namespace {

// Nine significant digits give every float back exactly.
std::string number(double v) {
    // For example, 0.1f is written as 0.100000001, which reads back as the same float.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
}

}  // namespace

std::string InputRecorder::quote(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            // The cast matters where char is signed: the UTF-8 byte 0xC3 would compare as -61 and
            // be dropped instead of kept as 195.
            default:
                // Other control characters type nothing into a field: drop them.
                if (static_cast<unsigned char>(c) >= 0x20) out += c;
        }
    }
    return out + "\"";
}

void InputRecorder::line(double time, const std::string& what) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6f ", time);
    out_ += buf;
    out_ += what;
    out_ += '\n';
    // frame() clears this flag at its start, so afterwards it tells whether that frame wrote
    // anything.
    recorded_last_ = true;
}

void InputRecorder::frame(std::uint64_t index, const RawInput& raw, Vec2 screen, bool paused) {
    recorded_last_ = false;
    // The time lies halfway between the previous frame and this one, away from rounding at either.
    // With frames of 0.02 s, frame 3 gets 0.05, between 0.04 and 0.06. Frame 0 uses 0, as the
    // formula would go negative.
    const double t = index == 0 ? 0.0 : (static_cast<double>(index) - 0.5) * frame_seconds_;
    if (!has_screen_ || screen != screen_) {
        line(t, "screen " + number(screen.x) + " " + number(screen.y));
        has_screen_ = true;
        screen_ = screen;
    }
    struct Key {
        const char* name;
        bool SteeringKeys::*held;
    };
    static const Key keys[] = {{"forward", &SteeringKeys::forward},
                               {"back", &SteeringKeys::back},
                               {"left", &SteeringKeys::left},
                               {"right", &SteeringKeys::right}};
    for (const Key& k : keys)
        if (raw.keys.*k.held != keys_.*k.held)
            line(t, std::string("key ") + k.name + (raw.keys.*k.held ? " down" : " up"));
    keys_ = raw.keys;
    const std::string at = number(raw.pointer.x) + " " + number(raw.pointer.y);
    if (raw.pointer_held && !held_)
        line(t, "down " + at);
    else if (raw.pointer_held && raw.pointer != pointer_)
        line(t, "move " + at);
    else if (!raw.pointer_held && held_)
        line(t, "up");
    held_ = raw.pointer_held;
    // Movement while released writes nothing; the next "down" carries the new position.
    if (raw.pointer_held) pointer_ = raw.pointer;
    if (raw.focus_move != FocusMove::None)
        line(t, std::string("focus ") + focus_move_name(raw.focus_move));
    if (raw.press_focused) line(t, "press");
    if (raw.back_pressed) line(t, "back");
    if (raw.pause_pressed) line(t, "pause");
    if (raw.focus_lost) line(t, "unfocus");
    if (raw.fullscreen_pressed) line(t, "fullscreen");
    // Key names are kept only while paused; during play the steering keys are covered by the "key"
    // lines above.
    if (paused && !raw.key_pressed.empty()) line(t, "keypress " + quote(raw.key_pressed));
    if (!raw.typed.empty()) line(t, "text " + quote(raw.typed));
    if (raw.backspace_pressed) line(t, "backspace");
    if (raw.enter_pressed) line(t, "enter");
}

std::string InputRecorder::take() {
    std::string out;
    // Only the text is handed over. The remembered state stays, so pieces taken one after another
    // join into one continuous script.
    out.swap(out_);
    return out;
}

std::string InputRecorder::pref_lines(const std::vector<PrefStore::Entry>& entries) {
    std::string out;
    // A float that is infinite or not a number becomes a '#' line, which the parser ignores, so
    // that key is absent on replay.
    for (const PrefStore::Entry& e : entries) {
        const std::string head = "pref " + quote(e.key);
        if (e.type == 'i')
            out += head + " int " + std::to_string(e.i) + "\n";
        else if (e.type == 's')
            out += head + " string " + quote(e.s) + "\n";
        else if (std::isfinite(e.f))
            out += head + " float " + number(e.f) + "\n";
        else
            out += "# " + head + " float: not a number, which a script cannot give back\n";
    }
    return out;
}

bool load_script_file(const std::string& path, ScriptedInput& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read input file " + path;
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return out.parse(ss.str(), path, error);
}

void load_recorded_store(PrefStore& store, const ScriptedInput& script) {
    // Keys from before must not leak into the replay, so a script without "pref" lines leaves the
    // store empty.
    store.delete_all();
    for (const ScriptedInput::Pref& p : script.prefs()) {
        if (p.type == 'i')
            store.set_int(p.key, p.i);
        else if (p.type == 'f')
            store.set_float(p.key, p.f);
        else
            store.set_string(p.key, p.s);
    }
}

}  // namespace engine
