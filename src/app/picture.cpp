// `tornado picture`: renders a scene to a PNG in a hidden window, from the
// game's view, above the whole map or beside the tornado, with the tornado at
// a chosen stage. tools/menus/gen_pictures.py makes the menu's pictures with it.
#include <cstdio>

#include "app/commands.h"

#ifndef TORNADO_HAS_WINDOW
int run_picture(const PictureOptions&) {
    std::fprintf(stderr, "this build has no window, so it cannot render pictures\n");
    return 1;
}
#else
#include "game/components.h"
#include "platform/scene.h"
#include "platform/sdl/game_window.h"
#include "tools/level_picture.h"

int run_picture(const PictureOptions& o) {
    using namespace engine;
    tools::PictureView view;
    if (!tools::parse_picture_view(o.view, view)) {
        std::fprintf(stderr, "tornado picture: --view is play, top, overview or side, not \"%s\"\n",
                     o.view.c_str());
        return 2;
    }
    GameWindowOptions options;
    options.window.width = o.width;
    options.window.height = o.height;
    options.window.hidden = true;
    options.window.vsync = false;
    options.window.title = "Tornado picture";
    options.engine.content_dir = o.content;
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
        std::fprintf(stderr, "tornado picture: %s\n", error.c_str());
        return 1;
    }
    const double dt = 1.0 / 60.0;
    game->frame(dt);  // creation and first-frame calls: the level switches its stages as it starts
    Scene* scene = game->engine().scene();
    if (!scene) {
        std::fprintf(stderr, "tornado picture: the scene did not start\n");
        return 1;
    }
    if (!o.stage.empty() && !tools::show_stage(*scene, o.stage)) {
        std::fprintf(stderr,
                     "tornado picture: %s: no tornado stage \"%s\" (EF2, EF3, EF4, EF5 or none)\n",
                     o.scene.c_str(), o.stage.c_str());
        return 1;
    }
    if (!tools::frame_picture(*scene, view)) {
        std::fprintf(stderr, "tornado picture: %s has no tornado to stand beside\n",
                     o.scene.c_str());
        return 1;
    }
    for (int i = 1; i < o.frames; ++i) game->frame(dt);
    if (!game->save_screenshot(o.out, error)) {
        std::fprintf(stderr, "tornado picture: %s\n", error.c_str());
        return 1;
    }
    std::printf("picture: %s\n", o.out.c_str());
    return 0;
}
#endif
