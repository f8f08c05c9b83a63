// `tornado play`: the game in a window.
#include <cstdio>

#include "app/commands.h"

#ifndef TORNADO_HAS_WINDOW
int run_play(const PlayOptions&) {
    std::fprintf(stderr, "this build has no window; run a scene headless with `tornado sim SCENE`\n");
    return 1;
}
#else
#include <chrono>
#include <cstdlib>

#include "game/components.h"
#include "platform/prefs.h"
#include "platform/window/game_window.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// Without a display SDL would pick its offscreen driver and the game would run
// where nobody sees it; that driver is used only when asked for by name.
bool display_available(std::string& why) {
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    if (set("DISPLAY") || set("WAYLAND_DISPLAY") || set("SDL_VIDEODRIVER")) return true;
    why = "neither DISPLAY nor WAYLAND_DISPLAY is set";
    return false;
}

// The system's libraries (D-Bus, the GL driver) drop allocations they never
// free when SDL and the GL context start, and the driver's are past naming
// once it is unloaded at exit. In the sanitizer build, what the main thread
// allocates while the window opens is not counted, and the leak check runs
// when play ends, before the window and its libraries close; the game's own
// teardown is checked by the headless runs and the tests.
struct ThirdPartyStartup {
#if defined(__SANITIZE_ADDRESS__)
    ThirdPartyStartup() { __lsan_disable(); }
    ~ThirdPartyStartup() { __lsan_enable(); }
#endif
};

struct LeakCheckAtEndOfPlay {
#if defined(__SANITIZE_ADDRESS__)
    ~LeakCheckAtEndOfPlay() { __lsan_do_leak_check(); }
#endif
};

}  // namespace

int run_play(const PlayOptions& o) {
    using namespace engine;
    std::string no_display;
    if (!display_available(no_display)) {
        std::fprintf(stderr, "tornado play: no display to open a window on (%s); run a scene headless with `tornado sim SCENE`\n",
                     no_display.c_str());
        return 1;
    }
    GameWindowOptions options;
    options.window.width = o.width;
    options.window.height = o.height;
    options.window.fullscreen = o.fullscreen;
    options.volume = o.volume;
    options.engine.content_dir = o.content;
    options.engine.overlay_dirs = o.overlays;
    options.engine.components = game_components();
    options.engine.prefs_path = o.prefs.empty() ? PrefStore::default_path() : o.prefs;
    options.engine.seed = o.seed_set ? o.seed
                                     : static_cast<std::uint64_t>(
                                           std::chrono::system_clock::now().time_since_epoch().count());
    const bool screenshot = !o.screenshot.empty();
    // A screenshot run steps 1/60 s a frame, so the same command draws the same picture.
    options.engine.fixed_frame_time = screenshot;
    options.window.vsync = !screenshot;
    options.scene = o.scene;

    std::string error;
    GameWindow::Failure failure = GameWindow::Failure::None;
    std::unique_ptr<GameWindow> game;
    {
        ThirdPartyStartup startup;
        game = GameWindow::open(options, error, failure);
    }
    LeakCheckAtEndOfPlay leak_check;  // runs before `game` closes
    if (!game) {
        if (failure == GameWindow::Failure::NoDisplay)
            std::fprintf(stderr, "tornado play: no display to open a window on (%s); run a scene headless with `tornado sim SCENE`\n",
                         error.c_str());
        else
            std::fprintf(stderr, "tornado play: %s\n", error.c_str());
        return 1;
    }

    auto last = std::chrono::steady_clock::now();
    int frames = 0;
    for (;;) {
        auto now = std::chrono::steady_clock::now();
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        bool go_on = game->frame(dt);
        ++frames;
        if (screenshot && frames >= o.frames) {
            if (!game->save_screenshot(o.screenshot, error)) {
                std::fprintf(stderr, "tornado play: cannot save the screenshot: %s\n", error.c_str());
                return 1;
            }
            std::printf("screenshot: %s (%d frames)\n", o.screenshot.c_str(), frames);
            return 0;
        }
        if (!go_on) break;
    }
    return 0;
}
#endif
