// `tornado picture`: renders a scene to a PNG in a hidden window, from the
// game's view, above the whole map or beside the tornado, with the tornado at
// a chosen stage. tools/menus/gen_pictures.py makes the menu's pictures with it.
#include <cstdio>

#include "app/commands.h"

#ifndef TORNADO_HAS_WINDOW
#include "platform/log.h"

int run_picture(const PictureOptions&) {
    engine::log_error("picture: this build has no window, so it cannot render pictures");
    return kExitNoWindow;
}
#else
#include "app/app_host.h"
#include "game/components.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/sdl/game_window.h"
#include "tools/level_picture.h"

int run_picture(const PictureOptions& o) {
    using namespace engine;
    tools::PictureView view;
    if (!tools::parse_picture_view(o.view, view)) {
        log_error("--view: expected one of play, top, overview, side, got \"" + o.view + "\"");
        return kExitUsage;
    }
    GameWindowOptions options;
    options.window.width = o.width;
    options.window.height = o.height;
    options.window.hidden = true;
    options.window.vsync = false;
    options.window.title = "Tornado picture";
    if (!choose_content(o.content, options.engine, "picture")) return kExitNoContent;
    options.engine.overlay_dirs = o.overlays;
    options.engine.components = game_components();
    options.engine.prefs_path = ":memory:";
    options.engine.seed = o.seed;
    options.engine.fixed_frame_time = true;
    options.scene = o.scene;
    options.sound = false;
    // Pictures are small and made once: the finest settings, smoothed edges.
    options.quality = RenderQuality::High;
    options.msaa_samples = 4;

    std::string error;
    GameWindow::Failure failure = GameWindow::Failure::None;
    auto game = GameWindow::open(options, error, failure);
    if (!game) {
        log_error("picture: " + error);
        return failure == GameWindow::Failure::Scene ? kExitContent : kExitNoWindow;
    }
    const double dt = 1.0 / 60.0;
    game->frame(dt);  // creation and first-frame calls: the level switches its stages as it starts
    Scene* scene = game->engine().scene();
    if (!scene) {
        log_error("picture: the scene did not start");
        return kExitContent;
    }
    if (!o.stage.empty() && !tools::show_stage(*scene, o.stage)) {
        log_error("picture: " + o.scene + " has no tornado stage \"" + o.stage + "\" to show");
        return kExitContent;
    }
    if (!tools::frame_picture(*scene, view)) {
        log_error("picture: " + o.scene + " has no tornado to stand beside");
        return kExitContent;
    }
    for (int i = 1; i < o.frames; ++i) game->frame(dt);
    if (!game->save_screenshot(o.out, error)) {
        log_error("picture: cannot save the picture " + error);
        return kExitWriteFailed;
    }
    std::printf("picture: %s\n", o.out.c_str());
    return 0;
}
#endif
