// The runtime drives the engine's frames for whoever shows the game (the
// window, `sim`, tests): it takes each frame's input from a source, handles
// the keys that belong to the program rather than the game (P pauses, F3
// shows the frame-time overlay, F5 reloads the content, F11 switches
// fullscreen), pauses when the window loses focus, and applies the player's
// settings when they change in the store.
//
// A pause is real: the engine steps no game time, runs no physics step, frame
// call or timed routine while it lasts, so nothing the game does (a scene
// load, a behaviour setting the time scale) can end it. Input still runs
// through the layers, with the pause menu in front taking it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/input_source.h"
#include "platform/settings.h"

namespace engine {

class Engine;
struct RenderFrame;
class PauseMenu;

// What the runtime drives on the screen; the window is one. Headless runs
// have none: the settings are kept and the sound volume applied all the same.
class DisplayControl {
  public:
    virtual ~DisplayControl() = default;
    virtual bool fullscreen() const = 0;
    // Applies what differs between `now` and `before` (the volume is the runtime's).
    virtual void apply(const DisplaySettings& now, const DisplaySettings& before) = 0;
};

class Runtime {
  public:
    explicit Runtime(Engine& engine);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    Engine& engine() { return engine_; }
    // The frames' input; null: the engine keeps the input it was given.
    void set_input(InputSource* source) { input_ = source; }
    InputSource* input() const { return input_; }
    // Headless: the screen size the input was made on (a script's) becomes the engine's.
    bool screen_from_input = false;
    void set_display(DisplayControl* display) { display_ = display; }

    // One frame of `real_dt` seconds: the settings the last frame changed
    // are applied, the input taken, the program's keys handled and the
    // engine's frame run. `wall_dt` is the real time since the last frame
    // (the overlay's frame rate), when it differs from `real_dt`.
    void frame(double real_dt, double wall_dt = -1);

    bool paused() const;
    // Pausing shows the pause menu unless `menu` is off (a tool's own pause).
    void set_paused(bool paused, bool menu = true);
    // The raw input the engine was given in the last frame.
    const RawInput& last_input() const { return last_input_; }

    // F3: the frame-time overlay.
    bool overlay_shown() const { return overlay_; }
    void set_overlay(bool shown) { overlay_ = shown; }
    // F5: reloads the content from disk and restarts the running scene; a
    // content error leaves the scene running and shows the errors until the
    // next reload. Returns whether it took effect.
    bool reload_content();
    // The notice the last F5 left, while it shows.
    const std::vector<std::string>& reload_notice() const { return reload_notice_; }

    // Looks at the store's settings if anything was written since the last
    // look and applies those that changed. `frame` does it first; the window
    // also calls it before drawing.
    void apply_settings();
    const DisplaySettings& settings() const { return applied_; }
    // How many times settings were applied since the start (each change once).
    std::uint64_t settings_changes() const { return changes_; }

    // What the runtime draws over the game: the overlay's lines (given the
    // draw calls the last frame took), the reload notice, the pause menu.
    void draw(RenderFrame& frame, int draw_calls);
    PauseMenu& pause_menu() { return *pause_menu_; }

  private:
    void take_keys(const RawInput& raw);
    void update_figures(double wall_dt, double update_ms, std::uint64_t steps);

    Engine& engine_;
    InputSource* input_ = nullptr;
    DisplayControl* display_ = nullptr;
    std::shared_ptr<PauseMenu> pause_menu_;
    std::uint64_t frames_ = 0;
    RawInput last_input_;
    bool overlay_ = false;
    double fps_ = 0, update_ms_ = 0;
    std::uint64_t frame_steps_ = 0;
    std::vector<std::string> reload_notice_;
    double reload_notice_left_ = 0;  // seconds a success still shows; negative: until the next F5
    DisplaySettings applied_;
    std::uint64_t seen_revision_ = 0;
    std::uint64_t changes_ = 0;
};

}  // namespace engine
