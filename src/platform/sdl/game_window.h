// The game in a window: the window, the engine with sound, the loaded scene
// and one loop iteration at a time (input, engine frame, drawing). `tornado
// play` runs it until quit; window tests drive it frame by frame.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio_scene.h"
#include "platform/engine.h"
#include "platform/frame_pacer.h"
#include "platform/gl/gl_renderer.h"
#include "platform/input_source.h"
#include "platform/render/render_frame.h"
#include "platform/runtime.h"
#include "platform/sdl/window.h"
#include "platform/settings.h"

namespace engine {

struct GameWindowOptions {
    WindowOptions window;
    EngineConfig engine;
    std::string scene;  // empty: the project's start scene
    bool sound = true;  // false: record plays instead of opening a device
    // Settings given on the command line win over the store's for this run
    // (until the player changes them in the menu); without one the store's
    // fullscreen setting wins over window.fullscreen.
    std::optional<float> volume;  // master volume, 0 to 1
    std::optional<bool> fullscreen;
    std::optional<RenderQuality> quality;
    std::optional<bool> gles;  // OpenGL ES 3.0 instead of desktop GL
    // The window's size came from the command line: it wins over the stored one.
    bool size_given = false;
    int msaa_samples = 0;
    // Keep each frame readable after the swap (screenshots, tests); off, the
    // frame is drawn straight into the window (RendererOptions::keep_frame).
    bool keep_frame = true;
    std::vector<FontChoice> fonts;  // tried in order before the project's fonts
    // Called with the engine before the first scene loads (a replay sets the
    // store up, a recording notes it).
    std::function<void(Engine&)> before_scene;
};

// The player at the window: its keys, mouse, touches and game controller.
class WindowSource : public InputSource {
  public:
    explicit WindowSource(Window& window) : window_(window) {}
    RawInput next(const InputContext& at) override;

  private:
    Window& window_;
    RawInput raw_;  // held state carries over between polls
};

class GameWindow : private DisplayControl {
  public:
    enum class Failure { None, NoDisplay, Renderer, Scene };
    // Null with `error` (and `failure`) set when the window, the renderer or
    // the first scene cannot start.
    static std::unique_ptr<GameWindow> open(const GameWindowOptions& options, std::string& error,
                                            Failure& failure);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // One loop iteration of `real_dt` seconds: the settings that changed
    // applied, the runtime's frame (input, the program's keys, the engine
    // frame), sound listener, drawing and the buffer swap. The frame drawn is the one
    // the previous iteration built (its step runs while the GPU draws), so
    // the picture is one step behind; the first iteration steps, then draws.
    // Returns false once the player closed the window or the game asked to quit.
    bool frame(double real_dt);

    // The player's input at this window.
    InputSource& window_input() { return *window_input_; }
    // The source each frame's input comes from: null (the default) plays the
    // window's; demo mode, a script and a recording set their own.
    void set_input(InputSource* source) {
        runtime_->set_input(source ? source : window_input_.get());
    }
    Runtime& runtime() { return *runtime_; }
    // Called after each engine frame with its raw input, before the frame is
    // built (a tool's own work once a frame: the level editor's).
    std::function<void(const RawInput&, double real_dt)> after_step;
    // Leaves the HUD out of the frames built (the level editor's free view).
    void set_hud_hidden(bool hidden) { hud_hidden_ = hidden; }
    // Pauses or resumes the game without the pause menu (a tool's own pause:
    // the level editor's edit mode).
    void set_paused(bool paused) { runtime_->set_paused(paused, false); }

    Engine& engine() { return *engine_; }
    Window& window() { return *window_; }
    GlRenderer& renderer() { return *renderer_; }
    // The frame the last step built (drawn by the next iteration).
    const RenderFrame& last_frame() const { return frame_; }
    bool overlay_shown() const { return runtime_->overlay_shown(); }
    bool save_screenshot(const std::string& path, std::string& error) const {
        return renderer_->save_png(path, error);
    }
    // F5: reloads the content from disk and restarts the running scene; a
    // content error leaves the scene running and shows the errors on screen
    // (and in the log) until the next reload. Returns whether it took effect.
    bool reload_content() { return runtime_->reload_content(); }

  private:
    GameWindow() = default;
    // The runtime's frame, sound and building the next frame into `frame_`.
    void step(double real_dt, double wall_dt);
    // What the runtime drives: fullscreen, quality, the window's size, the keys.
    bool fullscreen() const override { return window_->fullscreen(); }
    void apply(const DisplaySettings& now, const DisplaySettings& before) override;

    std::unique_ptr<Window> window_;
    std::unique_ptr<GlRenderer> renderer_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<WindowSource> window_input_;
    std::unique_ptr<Runtime> runtime_;
    RenderFrame frame_;    // built by the last step
    RenderFrame drawing_;  // being drawn while the next one is built
    bool built_ = false;
    int draw_calls_ = 0;  // the last frame drawn made these
    bool hud_hidden_ = false;
    bool screen_awake_ = false;
    // Wall-clock start of the last frame: the overlay's fps is real frame time,
    // also when the game runs on the fixed clock (--screenshot).
    std::chrono::steady_clock::time_point last_frame_{};
    SceneSound sound_;  // the listener on the view, the scene's music
    FramePacer pacer_;  // the frame cap where the swap does not wait
    bool paced_ = true;
};

}  // namespace engine
