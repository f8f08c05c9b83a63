// Frame pacing in a real window under a virtual display, whose swap does not
// wait: a paced run of N seconds draws no more than about 60 x N frames.
#include <gtest/gtest.h>

#include <chrono>

#include "platform/sdl/game_window.h"

namespace engine {
namespace {

TEST(FramePacing, APacedRunDrawsNoMoreThanTheCapAllows) {
    GameWindowOptions o;
    o.window.width = 320, o.window.height = 180;
    o.window.hidden = true;
    o.window.vsync = true;  // as `play` asks; the virtual display ignores it
    o.engine.content_dir = std::string(TORNADO_SOURCE_DIR) + "/content";
    o.engine.overlay_dirs = {std::string(TORNADO_SOURCE_DIR) + "/tests/content"};
    o.engine.prefs_path = ":memory:";
    o.scene = "test_window_scene";
    o.sound = false;
    std::string error;
    GameWindow::Failure failure;
    auto game = GameWindow::open(o, error, failure);
    ASSERT_TRUE(game) << error;
    constexpr double kSeconds = 1.5;
    const auto start = std::chrono::steady_clock::now();
    int frames = 0;
    while (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() <
           kSeconds) {
        ASSERT_TRUE(game->frame(1.0 / 60));
        ++frames;
    }
    EXPECT_LE(frames, static_cast<int>(60 * kSeconds) + 3);
}

}  // namespace
}  // namespace engine
