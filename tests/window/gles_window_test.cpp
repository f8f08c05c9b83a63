// LEVEL1's first frames drawn through OpenGL ES 3.0 (the phones' GL) and
// through desktop GL: the context is the one asked for, and the two pictures
// agree but for rounding, tile by tile, so no pass is missing from either. The
// frames are saved (TORNADO_SCREENSHOT_DIR, else the test's temporary folder).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/components.h"
#include "platform/sdl/game_window.h"

namespace engine {
namespace {

std::string screenshot_dir() {
    const char* d = std::getenv("TORNADO_SCREENSHOT_DIR");
    return d ? d : ::testing::TempDir();
}

struct Shot {
    std::string gl;
    int w = 0, h = 0;
    std::vector<std::uint8_t> px;
};

Shot draw_level(bool gles, RenderQuality quality, const std::string& png) {
    GameWindowOptions o;
    o.window.width = 480, o.window.height = 270;
    o.window.hidden = true;
    o.window.vsync = false;
    o.gles = gles;
    o.quality = quality;
    o.engine.content_dir = std::string(TORNADO_SOURCE_DIR) + "/content";
    o.engine.prefs_path = ":memory:";
    o.engine.seed = 1;
    o.engine.components = game_components();
    o.scene = "LEVEL1";
    o.sound = false;
    Shot s;
    std::string error;
    GameWindow::Failure failure;
    auto game = GameWindow::open(o, error, failure);
    EXPECT_TRUE(game) << error;
    if (!game) return s;
    for (int i = 0; i < 40; ++i) EXPECT_TRUE(game->frame(1.0 / 60));
    s.gl = game->window().gl_version();
    s.px = game->renderer().read_pixels(s.w, s.h);
    EXPECT_TRUE(game->save_screenshot(png, error)) << error;
    std::printf("screenshot: %s (%s)\n", png.c_str(), s.gl.c_str());
    return s;
}

TEST(GlesWindow, LevelOneDrawsTheSameThroughGlesAsThroughDesktopGl) {
    for (RenderQuality q : {RenderQuality::Low, RenderQuality::High}) {
        SCOPED_TRACE(quality_name(q));
        const std::string name = screenshot_dir() + "/gles_level1_" + quality_name(q);
        const Shot desktop = draw_level(false, q, name + "_desktop.png");
        const Shot es = draw_level(true, q, name + "_es.png");
        EXPECT_EQ(es.gl.rfind("OpenGL ES 3.", 0), 0u) << es.gl;
        EXPECT_EQ(desktop.gl.find("OpenGL ES"), std::string::npos) << desktop.gl;
        ASSERT_EQ(es.w, desktop.w);
        ASSERT_EQ(es.h, desktop.h);
        ASSERT_EQ(es.px.size(), desktop.px.size());
        ASSERT_FALSE(es.px.empty());

        // Over the whole frame and in each of 8 by 6 tiles: the mean difference
        // per channel, 0..255. A pass drawn in one and not the other (the sky,
        // the shadows, a billboard, the HUD) shows as a tile far apart.
        const int tx = 8, ty = 6;
        std::vector<double> tile(tx * ty, 0.0), tile_n(tx * ty, 0.0);
        double sum = 0, luma = 0, luma2 = 0;
        for (int y = 0; y < es.h; ++y)
            for (int x = 0; x < es.w; ++x) {
                const std::size_t i = (static_cast<std::size_t>(y) * es.w + x) * 4;
                double d = 0;
                for (int c = 0; c < 3; ++c) d += std::abs(es.px[i + c] - desktop.px[i + c]) / 3.0;
                const int t = (y * ty / es.h) * tx + x * tx / es.w;
                tile[t] += d;
                tile_n[t] += 1;
                sum += d;
                const double l = (desktop.px[i] + desktop.px[i + 1] + desktop.px[i + 2]) / 3.0;
                luma += l;
                luma2 += l * l;
            }
        const double n = static_cast<double>(es.w) * es.h;
        EXPECT_LT(sum / n, 1.5) << "mean difference over the frame";
        for (int t = 0; t < tx * ty; ++t)
            EXPECT_LT(tile[t] / tile_n[t], 8.0) << "tile " << t % tx << "," << t / tx;
        // Not two blank frames alike: the picture has a scene in it.
        const double mean = luma / n;
        EXPECT_GT(std::sqrt(luma2 / n - mean * mean), 10.0) << "a flat picture";
        std::printf("%s: mean difference %.3f of 255\n", quality_name(q), sum / n);
    }
}

}  // namespace
}  // namespace engine
