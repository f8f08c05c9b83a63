// The game in a window: the window, the engine with sound, the loaded scene
// and one loop iteration at a time (input, engine frame, drawing). `tornado
// play` runs it until quit; window tests drive it frame by frame.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine.h"
#include "platform/render/render_frame.h"
#include "platform/window/gl_renderer.h"
#include "platform/window/window.h"

namespace engine {

struct GameWindowOptions {
    WindowOptions window;
    EngineConfig engine;
    std::string scene;     // empty: the project's start scene
    bool sound = true;     // false: record plays instead of opening a device
    float volume = 1.0f;   // master volume, 0 to 1
    RenderQuality quality = RenderQuality::Medium;
    int msaa_samples = 0;
    std::vector<FontChoice> fonts;  // tried in order before the default fonts
};

class GameWindow {
public:
    enum class Failure { None, NoDisplay, Renderer, Scene };
    // Null with `error` (and `failure`) set when the window, the renderer or
    // the first scene cannot start.
    static std::unique_ptr<GameWindow> open(const GameWindowOptions& options, std::string& error,
                                            Failure& failure);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // One loop iteration of `real_dt` seconds: events (turned into raw input),
    // the engine frame (which routes steering keys, HUD presses and typing), sound listener, drawing and the buffer swap. Returns
    // false once the player closed the window or the game asked to quit.
    bool frame(double real_dt);

    Engine& engine() { return *engine_; }
    Window& window() { return *window_; }
    GlRenderer& renderer() { return *renderer_; }
    const RenderFrame& last_frame() const { return frame_; }
    bool overlay_shown() const { return overlay_; }
    bool save_screenshot(const std::string& path, std::string& error) const {
        return renderer_->save_png(path, error);
    }

private:
    GameWindow() = default;
    void update_overlay(double real_dt, double update_ms, std::uint64_t steps);

    std::unique_ptr<Window> window_;
    std::unique_ptr<GlRenderer> renderer_;
    std::unique_ptr<Engine> engine_;
    RawInput raw_;
    RenderFrame frame_;
    float paused_scale_ = 1.0f;
    bool overlay_ = false;
    bool screen_awake_ = false;
    double fps_ = 0;
    double update_ms_ = 0;
};

}  // namespace engine
