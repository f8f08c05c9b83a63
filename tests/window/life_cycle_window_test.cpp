// A phone's life cycle as SDL reports it: into the background the level
// pauses and the store closes; back in the foreground the store opens and
// the level stays paused until the player goes on; short of memory, the
// renderer lets go of the ground's meshes and the HUD's pictures and makes
// them again for the next frame, which looks the same.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "game/components.h"
#include "platform/sdl/game_window.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

void push(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
}

GameWindowOptions options(const std::string& scene, const std::string& prefs) {
    GameWindowOptions o;
    o.window.width = 480, o.window.height = 270;
    o.window.hidden = true;
    o.window.vsync = false;
    o.engine.content_dir = std::string(TORNADO_SOURCE_DIR) + "/content";
    o.engine.prefs_path = prefs;
    o.engine.seed = 1;
    o.engine.components = game_components();
    o.scene = scene;
    o.sound = false;
    return o;
}

void press_p(GameWindow& game) {
    SDL_Event p{};
    p.type = SDL_KEYDOWN;
    p.key.windowID = game.window().id();
    p.key.state = SDL_PRESSED;
    p.key.keysym.sym = SDLK_p;
    ASSERT_EQ(SDL_PushEvent(&p), 1);
}

TEST(LifeCycleWindow, BackgroundPausesAndClosesTheStoreForegroundStaysPaused) {
    const fs::path dir = fs::path(::testing::TempDir()) / "tornado_life_cycle";
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string error;
    GameWindow::Failure failure;
    auto game = GameWindow::open(options("LEVEL1", (dir / "prefs.db").string()), error, failure);
    ASSERT_TRUE(game) << error;
    Engine& e = game->engine();
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(game->frame(1.0 / 60));
    ASSERT_FALSE(game->runtime().paused());

    push(SDL_APP_WILLENTERBACKGROUND);
    ASSERT_TRUE(game->frame(1.0 / 60));
    EXPECT_TRUE(game->runtime().paused());
    // Closed with the log folded into the file; a read of the paused game
    // may open it again at once, with an empty log.
    const fs::path wal = dir / "prefs.db-wal";
    EXPECT_TRUE(!fs::exists(wal) || fs::file_size(wal) == 0);
    const double paused_at = e.clock().game_time;
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(game->frame(1.0 / 60));

    push(SDL_APP_DIDENTERFOREGROUND);
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(game->frame(1.0 / 60));
    EXPECT_FALSE(e.prefs().closed_for_background());
    EXPECT_TRUE(game->runtime().paused()) << "still paused for the player";
    EXPECT_EQ(e.clock().game_time, paused_at) << "no game time passed away or since";

    // The player goes on: P, as ever.
    press_p(*game);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(game->frame(1.0 / 60));
    EXPECT_FALSE(game->runtime().paused());
    EXPECT_GT(e.clock().game_time, paused_at);
}

TEST(LifeCycleWindow, LowMemoryLetsThePicturesGoAndTheNextFrameMakesThemAgain) {
    std::string error;
    GameWindow::Failure failure;
    auto game = GameWindow::open(options("Menu", ":memory:"), error, failure);
    ASSERT_TRUE(game) << error;
    // Paused, so the frames before and after show the same.
    press_p(*game);
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(game->frame(1.0 / 60));
    ASSERT_TRUE(game->runtime().paused());
    int w = 0, h = 0;
    const std::vector<std::uint8_t> before = game->renderer().read_pixels(w, h);
    const int cached = game->renderer().cached_count();
    ASSERT_GT(cached, 0) << "the menu's pictures";
    push(SDL_APP_LOWMEMORY);
    ASSERT_TRUE(game->frame(1.0 / 60));
    EXPECT_EQ(game->renderer().cached_count(), 0) << "let go at the end of the frame";
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(game->frame(1.0 / 60));
    EXPECT_EQ(game->renderer().cached_count(), cached) << "made again when drawn";
    EXPECT_EQ(game->renderer().read_pixels(w, h), before);
}

}  // namespace
}  // namespace engine
