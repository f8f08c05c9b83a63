// The game's window: an SDL2 window with an OpenGL 3.3 core context (or an
// OpenGL ES 3.0 one, the phones' GL), resizable, high-DPI aware, with a fullscreen toggle. Works
// under a real or virtual X display and with SDL_VIDEODRIVER=offscreen (no display at all).
#pragma once

#include <memory>
#include <string>

#include "platform/gamepad.h"
#include "platform/input.h"

struct SDL_Window;
union SDL_Event;
struct _SDL_GameController;

namespace engine {

struct WindowOptions {
    std::string title = "Tornado";
    int width = 1280, height = 720;  // in window points
    bool fullscreen = false;
    bool hidden = false;  // tests and benchmarks: no window on screen, same context
    bool vsync = true;
    bool gles = false;  // an OpenGL ES 3.0 context instead of desktop 3.3 core
};

class Window {
  public:
    // Whether the session names a display (DISPLAY, WAYLAND_DISPLAY, or an
    // SDL_VIDEODRIVER asked for by name); false with `why` when none.
    static bool display_named(std::string& why);
    // Returns null with `error` set when SDL or the GL context cannot start.
    // Only the display the session names is used: when no X server or
    // Wayland compositor answers there, the window fails with a line saying
    // so, instead of SDL falling back to drawing where nobody sees it.
    static std::unique_ptr<Window> open(const WindowOptions& options, std::string& error);
    // The window's own icon, from a PNG file; false with `why` when the file
    // cannot be read as a picture.
    bool set_icon(const std::string& png_path, std::string& why);
    // The same from the PNG's bytes (content read through the host); `shown` names it.
    bool set_icon_png(const std::string& png, const std::string& shown, std::string& why);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Drains SDL's event queue into `input`. Held state (pointer, steering
    // keys) carries over between calls; the *_pressed flags, typed text and
    // quit are for this call only. The first game controller plugged in
    // steers and presses too (map_gamepad).
    void poll(RawInput& input);
    void set_key_bindings(const KeyBindings& keys) { keyboard_.set_bindings(keys); }
    // Typed text arrives only while on: a text field is being edited.
    void set_text_input(bool on);
    void swap();

    void set_fullscreen(bool on);
    // The window's size in points when it is not fullscreen.
    void set_size(int width, int height);
    // Keeps the screen from blanking while the game runs (a phone's sleep time-out).
    void keep_screen_awake(bool on);
    bool fullscreen() const { return fullscreen_; }
    // Size of the GL drawable in pixels (larger than the window on high-DPI screens).
    int drawable_width() const;
    int drawable_height() const;
    std::uint32_t id() const;
    SDL_Window* sdl_window() const { return window_; }
    // What the GL context turned out to be, e.g. "4.5 (Core Profile) Mesa 22.3.6" or
    // "OpenGL ES 3.2 Mesa 22.3.6".
    std::string gl_version() const;

  private:
    Window() = default;
    bool set_icon_pixels(unsigned char* pixels, int w, int h, std::string& why);  // frees them
    void handle(const SDL_Event& event, RawInput& input);
    // The keys and buttons only tools read (window_tool_input.cpp).
    void handle_tool_input(const SDL_Event& event, ToolInput& tool);
    Vec2 to_pixels(float x, float y) const;
    void open_controller(int device_index);
    GamepadState read_controller() const;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool fullscreen_ = false;
    bool mouse_held_ = false;
    std::vector<TouchPoint> fingers_;  // down now, in the order they touched
    Vec2 pointer_{0, 0};
    Keyboard keyboard_;
    bool text_input_ = false;
    _SDL_GameController* controller_ = nullptr;
    int controller_id_ = -1;  // its joystick instance id
    GamepadState pad_;        // as read at the last poll
};

}  // namespace engine
