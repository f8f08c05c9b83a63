// Where a frame's raw input comes from: the window (the player), a script
// (tests, `sim --input`, replays), the autopilot (demo mode) or any of them
// recorded as it plays. Whoever drives the frames asks its source once a
// frame and hands the result to the engine.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/input.h"

namespace engine {

// What a source may want to know about the frame it gives input for.
struct InputContext {
    std::uint64_t frame = 0;  // frames given so far (0 for the first)
    Vec2 screen{1280, 720};   // the screen in pixels
};

class InputSource {
  public:
    virtual ~InputSource() = default;
    virtual RawInput next(const InputContext& at) = 0;
    // The screen size the input was made on, when the source knows it (a script).
    virtual bool screen_size(Vec2&) const { return false; }
};

// A script played at a fixed frame time: each frame samples it one frame
// time later than the last, the first at 0.
class ScriptSource : public InputSource {
  public:
    ScriptSource(ScriptedInput script, double frame_seconds)
        : script_(std::move(script)), frame_seconds_(frame_seconds) {}
    RawInput next(const InputContext& at) override;
    bool screen_size(Vec2& out) const override { return script_.screen_size(out); }
    const ScriptedInput& script() const { return script_; }

  private:
    ScriptedInput script_;
    double frame_seconds_;
    double time_ = 0;
};

// One source plays the game while the player keeps the window's own keys
// (overlay, reload, fullscreen, and pausing unless `player_pauses` is off),
// closing the window and the back key, which leaves demo mode or a replay.
// While `player_has_it` holds (the autopilot has left its level, or the game
// is paused and the pause menu wants the mouse), the player has it all.
class PlayedSource : public InputSource {
  public:
    PlayedSource(InputSource& played, InputSource& player, std::function<bool()> player_has_it = {})
        : played_(played), player_(player), done_(std::move(player_has_it)) {}
    RawInput next(const InputContext& at) override;
    bool screen_size(Vec2& out) const override { return played_.screen_size(out); }
    // Off while a recorded game plays: it pauses where it was paused.
    bool player_pauses = true;

  private:
    InputSource& played_;
    InputSource& player_;
    std::function<bool()> done_;
};

// Passes another source's input on and hands each frame's to `sink` (a recording).
class RecordedSource : public InputSource {
  public:
    using Sink = std::function<void(const InputContext&, const RawInput&)>;
    RecordedSource(InputSource& inner, Sink sink) : inner_(inner), sink_(std::move(sink)) {}
    RawInput next(const InputContext& at) override;
    bool screen_size(Vec2& out) const override { return inner_.screen_size(out); }

  private:
    InputSource& inner_;
    Sink sink_;
};

}  // namespace engine
