/*
 * Opens an SDL window with an OpenGL context on the display the environment names, and turns SDL's
 * event queue into one RawInput per poll. Opening runs in a fixed order: video driver, GL
 * attributes, window, context, then controller support; the destructor undoes it in reverse.
 * During a poll, events update held state kept in the window (mouse, fingers, keyboard, pointer),
 * and that state is copied into the caller's input once the queue is empty. The controller is
 * sampled once after the events rather than followed through them. Positions are converted to
 * drawable pixels before they are stored.
 */
#include "platform/sdl/window.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/log.h"

namespace engine {

namespace {

// An empty variable counts as unset, so DISPLAY="" gives null here and is not tried as a display.
const char* env_set(const char* name) {
    const char* v = std::getenv(name);
    return v && *v ? v : nullptr;
}

// Starts SDL's video on the display the session names: X11 for DISPLAY,
// Wayland for WAYLAND_DISPLAY (both set: Wayland, then X11), or the driver
// SDL_VIDEODRIVER names.
bool start_video(std::string& error) {
    // A driver named by the user gets a single attempt and no fallback to DISPLAY or
    // WAYLAND_DISPLAY. SDL reads this variable itself, so no hint has to be set.
    if (env_set("SDL_VIDEODRIVER")) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) return true;
        error = std::string("no display to open a window on: SDL_VIDEODRIVER=") +
                env_set("SDL_VIDEODRIVER") + " did not start (" + SDL_GetError() + ")";
        return false;
    }
    // Order matters: the first driver that starts wins, so Wayland goes in before X11.
    std::vector<std::pair<const char*, const char*>> tries;  // driver, display
    if (const char* w = env_set("WAYLAND_DISPLAY")) tries.push_back({"wayland", w});
    if (const char* x = env_set("DISPLAY")) tries.push_back({"x11", x});
    error.clear();
    for (auto [driver, display] : tries) {
        // Pins SDL to this one driver. Without the hint SDL would choose from its own list and
        // could start one that shows nothing.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
        // A busy server can turn one connection away: a display is dead only
        // when a few tries, a tenth of a second apart, all find nobody.
        bool started = false;
        // Attempts run at about 0, 100 and 200 ms plus connection time, so a dead display costs at
        // least 0.2 seconds before the next one is tried.
        for (int attempt = 0; attempt < 3 && !started; ++attempt) {
            if (attempt > 0) SDL_Delay(100);
            started = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
        }
        if (started) return true;
        // Failures are collected, so with both displays dead the message holds the Wayland reason,
        // "; ", then the X11 one.
        if (!error.empty()) error += "; ";
        error +=
            std::string(driver[0] == 'x' ? "no X server answers at DISPLAY="
                                         : "no Wayland compositor answers at WAYLAND_DISPLAY=") +
            display + " (" + SDL_GetError() + ")";
    }
    // Takes back the last driver tried, so a later start of SDL's video is not tied to one that
    // has just failed.
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    error = "no display to open a window on: " +
            (tries.empty() ? std::string("neither DISPLAY nor WAYLAND_DISPLAY is set") : error);
    return false;
}

}  // namespace

// Looks at the variables only and connects to nothing, so true does not promise that open() will
// succeed.
bool Window::display_named(std::string& why) {
    if (env_set("DISPLAY") || env_set("WAYLAND_DISPLAY") || env_set("SDL_VIDEODRIVER")) return true;
    why = "neither DISPLAY nor WAYLAND_DISPLAY is set";
    return false;
}

bool Window::set_icon(const std::string& png_path, std::string& why) {
    int w = 0, h = 0, channels = 0;
    // The final 4 makes stb_image deliver RGBA whatever the file holds, which the fixed pixel
    // format in set_icon_pixels relies on; `channels` only receives the file's own count.
    stbi_uc* pixels = stbi_load(png_path.c_str(), &w, &h, &channels, 4);
    if (!pixels) {
        why = png_path + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "not a picture");
        return false;
    }
    // Ownership of the pixels passes on here; they must not be touched or freed afterwards.
    return set_icon_pixels(pixels, w, h, why);
}

bool Window::set_icon_png(const std::string& png, const std::string& shown, std::string& why) {
    int w = 0, h = 0, channels = 0;
    // stb_image takes the length as an int, so data above 2147483647 bytes is refused before the
    // cast could turn the size negative.
    stbi_uc* pixels =
        png.size() > 0x7fffffff
            ? nullptr
            : stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(png.data()),
                                    static_cast<int>(png.size()), &w, &h, &channels, 4);
    if (!pixels) {
        why = shown + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "not a picture");
        return false;
    }
    return set_icon_pixels(pixels, w, h, why);
}

// Shared end of both icon loaders. It takes over `pixels`, which must come from stb_image, and
// frees them whether or not the icon could be made.
bool Window::set_icon_pixels(unsigned char* pixels, int w, int h, std::string& why) {
    // The surface borrows the pixels instead of copying them, so they have to outlive it: the
    // surface is freed first, the pixels last. A row is w * 4 bytes, 256 for an icon 64 wide.
    SDL_Surface* icon =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    if (icon) {
        SDL_SetWindowIcon(window_, icon);
        SDL_FreeSurface(icon);
    } else {
        why = std::string("cannot make the window's icon: ") + SDL_GetError();
    }
    stbi_image_free(pixels);
    return icon != nullptr;
}

std::unique_ptr<Window> Window::open(const WindowOptions& options, std::string& error) {
    if (!start_video(error)) return nullptr;
    // SDL reads these attributes when it creates the window and context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, options.gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        options.gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // The constructor is private, which rules out std::make_unique here.
    std::unique_ptr<Window> w(new Window());
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (!w->window_) {
        error = std::string("cannot create the window: ") + SDL_GetError();
        // The destructor shuts video down only when a window exists, so this path has to balance
        // start_video itself.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        error = std::string(options.gles ? "cannot create an OpenGL ES 3.0 context: "
                                         : "cannot create an OpenGL 3.3 core context: ") +
                SDL_GetError();
        return nullptr;  // the destructor closes the window
    }
    SDL_GL_MakeCurrent(w->window_, static_cast<SDL_GLContext>(w->context_));
    log_debug(std::string("window through SDL's ") + SDL_GetCurrentVideoDriver() +
              " driver, OpenGL " + w->gl_version());
    // The swap interval belongs to the current context, so this has to follow SDL_GL_MakeCurrent.
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    w->fullscreen_ = options.fullscreen;
    // Text arrives only while a field is edited (set_text_input).
    SDL_StopTextInput();
    // Without controller support the game still runs on keys, mouse and touch.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) SDL_ClearError();
    return w;
}

// The order is the reverse of opening: the controller closes before its subsystem stops, and the
// context goes before the window it was made for. Each step is guarded because open() can give up
// halfway and leave the later members null.
Window::~Window() {
    if (controller_) SDL_GameControllerClose(controller_);
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
}

void Window::swap() {
    SDL_GL_SwapWindow(window_);
}

void Window::set_fullscreen(bool on) {
    // The flag follows only a successful switch, so fullscreen() keeps reporting the old mode when
    // SDL refuses.
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
        fullscreen_ = on;
}

void Window::set_size(int width, int height) {
    // Fullscreen keeps the screen's size; the window takes this one when it leaves.
    SDL_SetWindowSize(window_, width, height);
}

int Window::drawable_width() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int Window::drawable_height() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

std::uint32_t Window::id() const {
    return SDL_GetWindowID(window_);
}

std::string Window::gl_version() const {
    // glGetString needs a current context and gives null without one; that becomes an empty
    // string.
    const auto* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return v ? v : "";
}

Vec2 Window::to_pixels(float x, float y) const {
    // Mouse events come in window points; the game works in drawable pixels.
    int ww = 1, wh = 1;
    // The scale is drawable size over window size: with 1280 points across 2560 pixels sx is 2,
    // and a click at x = 100 lands at 200. A side of zero scales by 1 instead of dividing by zero.
    SDL_GetWindowSize(window_, &ww, &wh);
    float sx = ww > 0 ? static_cast<float>(drawable_width()) / ww : 1.0f;
    float sy = wh > 0 ? static_cast<float>(drawable_height()) / wh : 1.0f;
    return {x * sx, y * sy};
}

void Window::poll(RawInput& input) {
    // The caller passes the same RawInput again and again, so whatever describes a single poll is
    // cleared before events are read; otherwise one press would count again on the next call.
    input.back_pressed = input.pause_pressed = input.overlay_pressed = false;
    input.reload_pressed = false;
    input.fullscreen_pressed = input.quit_requested = false;
    input.entered_background = input.entered_foreground = input.low_memory = false;
    input.backspace_pressed = input.enter_pressed = false;
    input.focus_lost = false;
    input.key_pressed.clear();
    input.typed.clear();
    // The tool keys held carry over; what went down is per frame.
    ToolInput held;
    // Copying just the held fields into a fresh ToolInput resets the rest, such as the wheel,
    // letters and arrows, without naming them.
    held.ctrl = input.tool.ctrl;
    held.shift = input.tool.shift;
    held.secondary_held = input.tool.secondary_held;
    held.middle_held = input.tool.middle_held;
    input.tool = held;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        handle_tool_input(event, input.tool);
        handle(event, input);
    }
    // Read after the queue is drained, so these show the state at the end of the poll. A finger
    // counts as holding the pointer just as the left mouse button does.
    input.pointer_held = mouse_held_ || !fingers_.empty();
    input.pointer = pointer_;
    input.touches = fingers_;
    input.keys = keyboard_.held();
    // The mapping gets both the new reading and the previous one, so pad_ may be replaced only
    // after the call.
    const GamepadState pad = read_controller();
    map_gamepad(pad, pad_, input);
    pad_ = pad;
}

void Window::set_text_input(bool on) {
    // Repeated calls with the same value do nothing, so a caller may set this every frame.
    if (on == text_input_) return;
    text_input_ = on;
    if (on)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

// The first controller opened stays in use; others are ignored while it is held. The index is just
// a place in SDL's device list and can shift, so the instance id is stored to recognise the
// controller later.
void Window::open_controller(int device_index) {
    if (controller_ || !SDL_IsGameController(device_index)) return;
    controller_ = SDL_GameControllerOpen(device_index);
    if (controller_)
        controller_id_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_));
}

GamepadState Window::read_controller() const {
    GamepadState g;
    // Without an attached controller the default state is returned, so the poll goes on with
    // nothing read from a device.
    if (!controller_ || !SDL_GameControllerGetAttached(controller_)) return g;
    auto axis = [&](SDL_GameControllerAxis a) {
        // SDL's axes run from -32768 to 32767: 32767 gives exactly 1, while the far negative end
        // falls a hair below -1.
        return static_cast<float>(SDL_GameControllerGetAxis(controller_, a)) / 32767.0f;
    };
    auto button = [&](SDL_GameControllerButton b) {
        return SDL_GameControllerGetButton(controller_, b) != 0;
    };
    g.connected = true;
    g.stick_x = axis(SDL_CONTROLLER_AXIS_LEFTX);
    g.stick_y = axis(SDL_CONTROLLER_AXIS_LEFTY);
    g.dpad_up = button(SDL_CONTROLLER_BUTTON_DPAD_UP);
    g.dpad_down = button(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    g.dpad_left = button(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    g.dpad_right = button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    g.south = button(SDL_CONTROLLER_BUTTON_A);
    g.east = button(SDL_CONTROLLER_BUTTON_B);
    g.left_shoulder = button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    g.right_shoulder = button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    g.start = button(SDL_CONTROLLER_BUTTON_START);
    return g;
}

void Window::handle(const SDL_Event& event, RawInput& input) {
    switch (event.type) {
        case SDL_QUIT:
            input.quit_requested = true;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) input.quit_requested = true;
            // Keys released while another window had focus never arrive: let go of everything.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                keyboard_.release_all();
                mouse_held_ = false;
                fingers_.clear();
                input.focus_lost = true;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches also arrive as fingers below; skip SDL's mouse copies of them.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
                break;
            // Only the left button gets here, so a release of another button cannot end a drag.
            mouse_held_ = event.type == SDL_MOUSEBUTTONDOWN;
            pointer_ =
                to_pixels(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            pointer_ =
                to_pixels(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions are 0..1 of the window. Each finger is a
            // pointer of its own; the last one to move is the single pointer
            // of code that reads only one.
            const Vec2 at{event.tfinger.x * static_cast<float>(drawable_width()),
                          event.tfinger.y * static_cast<float>(drawable_height())};
            const auto id = static_cast<std::int64_t>(event.tfinger.fingerId);
            // Fingers are matched by SDL's id, so each keeps its place in the list while it moves.
            // Only a finger-down adds one: motion from a finger dropped at focus loss still moves
            // pointer_ but does not bring the touch back.
            auto it = std::find_if(fingers_.begin(), fingers_.end(),
                                   [&](const TouchPoint& t) { return t.id == id; });
            if (event.type == SDL_FINGERUP) {
                if (it != fingers_.end()) fingers_.erase(it);
            } else if (it != fingers_.end()) {
                it->at = at;
            } else if (event.type == SDL_FINGERDOWN) {
                fingers_.push_back({id, at});
            }
            pointer_ = at;
            break;
        }
        case SDL_APP_WILLENTERBACKGROUND:
            input.entered_background = true;
            fingers_.clear();  // lifts that happen away never arrive
            mouse_held_ = false;
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            input.entered_foreground = true;
            break;
        case SDL_APP_LOWMEMORY:
            input.low_memory = true;
            break;
        case SDL_TEXTINPUT:
            // Only while a field is edited: letters typed to steer are no text.
            if (text_input_) input.typed += event.text.text;
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // Here `which` is a device index, whereas in the removal event below it is an instance
            // id; the two must not be mixed.
            open_controller(event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (controller_ && event.cdevice.which == controller_id_) {
                SDL_GameControllerClose(controller_);
                controller_ = nullptr;
                controller_id_ = -1;
                // Falls back to another controller still plugged in. controller_ has to be null
                // first, since open_controller returns at once while one is held; the loop stops
                // at the first that opens.
                for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i) open_controller(i);
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Keys go by SDL's name for the symbol, which follows the keyboard layout, not the
            // key's physical position. Auto-repeat is passed along so that the keyboard can tell
            // it from a fresh press.
            keyboard_.key(SDL_GetKeyName(event.key.keysym.sym), event.type == SDL_KEYDOWN,
                          event.key.repeat != 0, input);
            break;
        default:
            break;
    }
}

// The sense is inverted: keeping the screen awake means disabling SDL's screen saver.
void Window::keep_screen_awake(bool on) {
    if (on)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

}  // namespace engine
