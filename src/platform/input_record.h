// Records the raw input of a run as the script that plays it back
// (ScriptedInput's format, the one `tornado sim --input` reads): a recorded
// game replays in `sim` the way it was played.
//
// Frames are stamped by their index: the input of frame k (k = 0, 1, ...)
// is written at (k - 0.5) frame times (0 for the first), half a frame before
// the sample of a run that steps the same fixed frame time, so the replay
// sees each event in the very frame it happened in, whatever rounding the
// times take. A recording therefore needs the run to step that fixed frame
// time too (`tornado play --record` does).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/prefs.h"

namespace engine {

class InputRecorder {
  public:
    explicit InputRecorder(double frame_seconds = 1.0 / 60.0) : frame_seconds_(frame_seconds) {}

    // The input the engine was given in frame `index`, on a screen of `screen`
    // pixels. Key names are kept only while `paused`: the pause menu reads
    // them (its keys, its rebinding); elsewhere a key is its steering or its press.
    void frame(std::uint64_t index, const RawInput& raw, Vec2 screen, bool paused = false);
    // The script lines written since the last call.
    std::string take();
    // Whether anything was recorded in the last frame().
    bool recorded_last() const { return recorded_last_; }

    // "pref" lines giving a store's whole content, for the head of a recording.
    static std::string pref_lines(const std::vector<PrefStore::Entry>& entries);
    // Quotes `text` for a script line: "...", with \" \\ \n \t.
    static std::string quote(const std::string& text);

  private:
    void line(double time, const std::string& what);

    double frame_seconds_;
    std::string out_;
    bool held_ = false;
    Vec2 pointer_{0, 0};
    SteeringKeys keys_;
    bool has_screen_ = false;
    Vec2 screen_{0, 0};
    bool recorded_last_ = false;
};

// Reads and parses a script file; false with `error` set ("cannot read
// FILE" or the parse error with its line).
bool load_script_file(const std::string& path, ScriptedInput& out, std::string& error);

// Empties `store` and fills it with the "pref" lines of a recording, so its
// replay starts from the store the recorded game started from.
void load_recorded_store(PrefStore& store, const ScriptedInput& script);

}  // namespace engine
