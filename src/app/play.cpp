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

#include "game/components.h"
#include "platform/prefs.h"
#include "platform/window/game_window.h"

int run_play(const PlayOptions& o) {
    using namespace engine;
    GameWindowOptions options;
    options.window.width = o.width;
    options.window.height = o.height;
    options.window.fullscreen = o.fullscreen;
    options.volume = o.volume;
    if (!parse_render_quality(o.quality, options.quality)) {
        std::fprintf(stderr, "tornado play: --quality is low, medium, high or full, not \"%s\"\n", o.quality.c_str());
        return 2;
    }
    for (const std::string& f : o.fonts) options.fonts.push_back({f, 0});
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
    auto game = GameWindow::open(options, error, failure);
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
