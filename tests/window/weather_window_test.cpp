// Rain and lightning as the window draws them: the rain reaches the renderer
// as streaks and greys the picture, and a strike lights the whole frame for
// two frames. The frames are saved (TORNADO_SCREENSHOT_DIR, else the test's
// temporary folder) to be looked at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "game/components.h"
#include "hud/ship_features.h"
#include "platform/render/render_components.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "platform/sdl/game_window.h"

namespace engine {
namespace {

std::string screenshot_dir() {
    const char* d = std::getenv("TORNADO_SCREENSHOT_DIR");
    return d ? d : ::testing::TempDir();
}

// Mean brightness of the 3D view (the HUD's corners left out), 0..255.
double brightness(GameWindow& g) {
    int w = 0, h = 0;
    std::vector<std::uint8_t> px = g.renderer().read_pixels(w, h);
    double sum = 0;
    int n = 0;
    for (int y = h / 4; y < h * 3 / 4; ++y)
        for (int x = w / 4; x < w * 3 / 4; ++x, ++n) {
            const std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
            sum += (p[0] + p[1] + p[2]) / 3.0;
        }
    return n ? sum / n : 0;
}

TEST(WeatherWindow, RainFallsAsStreaksAndAStrikeLightsTheFrame) {
    GameWindowOptions o;
    o.window.width = 640, o.window.height = 360;
    o.window.hidden = true;
    o.window.vsync = false;
    o.engine.content_dir = std::string(TORNADO_SOURCE_DIR) + "/content";
    o.engine.overlay_dirs = {std::string(TORNADO_SOURCE_DIR) + "/tests/content"};
    o.engine.prefs_path = ":memory:";
    o.engine.seed = 5;
    o.engine.components = game_components();
    o.scene = "test_weather_window";
    o.sound = false;
    std::string error;
    GameWindow::Failure failure;
    auto game = GameWindow::open(o, error, failure);
    ASSERT_TRUE(game) << error;

    for (int i = 0; i < 90; ++i) ASSERT_TRUE(game->frame(1.0 / 60));
    const RenderFrame& f = game->last_frame();
    EXPECT_GT(f.streaks.size(), 2000u) << "a shower of streaks";
    EXPECT_TRUE(f.billboards.empty()) << "rain is not drawn as round particles";
    EXPECT_LT(f.environment.sun_color.r, 0.6f) << "the rain has dimmed the sun";
    std::string err;
    ASSERT_TRUE(game->save_screenshot(screenshot_dir() + "/weather_rain.png", err)) << err;
    const double rain = brightness(*game);

    Engine& e = game->engine();
    e.scene()->find("LevelPanels")->get_component<ShipFeatures>()->Lightning();
    // The window shows what the step before built: the strike's step, then its picture.
    ASSERT_TRUE(game->frame(1.0 / 60));
    ASSERT_TRUE(game->frame(1.0 / 60));
    ASSERT_TRUE(game->save_screenshot(screenshot_dir() + "/weather_strike.png", err)) << err;
    const double strike = brightness(*game);
    ASSERT_TRUE(game->frame(1.0 / 60));
    const double second = brightness(*game);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(game->frame(1.0 / 60));
    const double after = brightness(*game);
    std::printf("brightness: rain %.1f, strike %.1f, next %.1f, after %.1f\n", rain, strike, second,
                after);
    EXPECT_GT(strike, rain * 1.3) << "the strike lights the frame";
    EXPECT_GT(second, rain * 1.3) << "for a second frame";
    EXPECT_LT(after, rain * 1.1) << "and then it is dark again";
}

}  // namespace
}  // namespace engine
