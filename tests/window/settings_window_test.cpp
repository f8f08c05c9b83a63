// The window applies the settings the store holds: the volume and the render
// quality the menu's panel stored take effect in the next frame, the
// command line's win at start, and F11 stores the fullscreen it switched to.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/audio.h"
#include "platform/sdl/game_window.h"
#include "platform/settings.h"

namespace engine {
namespace {

// Opens a small hidden game on the test scene with its settings in memory. An empty volume stands
// for no command-line choice. The EXPECT reports a failed open but does not stop the test, so
// callers must assert the pointer before using it.
std::unique_ptr<GameWindow> open_game(std::optional<float> volume = std::nullopt) {
    GameWindowOptions o;
    o.window.width = 320, o.window.height = 180;
    o.window.hidden = true;
    o.window.vsync = false;
    o.engine.content_dir = std::string(TORNADO_SOURCE_DIR) + "/content";
    o.engine.overlay_dirs = {std::string(TORNADO_SOURCE_DIR) + "/tests/content"};
    o.engine.prefs_path = ":memory:";
    o.scene = "test_window_scene";
    o.sound = false;
    o.volume = volume;
    std::string error;
    GameWindow::Failure failure;
    auto g = GameWindow::open(o, error, failure);
    EXPECT_TRUE(g) << error;
    return g;
}

float master_volume(GameWindow& g) {
    return static_cast<RecordingAudio&>(g.engine().audio()).master_volume;
}

TEST(WindowSettings, StoredChangesApplyInTheNextFrame) {
    auto game = open_game();
    ASSERT_TRUE(game);
    EXPECT_EQ(master_volume(*game), 1.0f);
    EXPECT_EQ(game->renderer().quality(), RenderQuality::Medium);
    game->engine().prefs().set_float(kVolumeKey, 0.4f);
    game->engine().prefs().set_int(kQualityKey, 2);
    game->frame(1.0 / 60);
    EXPECT_FLOAT_EQ(master_volume(*game), 0.4f);
    EXPECT_EQ(game->renderer().quality(), RenderQuality::High);
    EXPECT_EQ(game->renderer().stats().world_width, game->window().drawable_width())
        << "High draws the world at full size";
}

TEST(WindowSettings, TheCommandLineVolumeWinsAtStart) {
    auto game = open_game(0.25f);
    ASSERT_TRUE(game);
    // A frame runs first so that applying stored settings gets its chance to replace the 0.25.
    game->frame(1.0 / 60);
    EXPECT_FLOAT_EQ(master_volume(*game), 0.25f);
}

TEST(WindowSettings, F11StoresTheFullscreenItSwitchedTo) {
    auto game = open_game();
    ASSERT_TRUE(game);
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = game->window().id();
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = SDLK_F11;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    game->frame(1.0 / 60);
    EXPECT_EQ(game->engine().prefs().get_int(kFullscreenKey), 1);
    game->frame(1.0 / 60);  // the window follows the store before the next frame is drawn
    EXPECT_EQ(game->engine().prefs().get_int(kFullscreenKey), game->window().fullscreen() ? 1 : 0);
}

}  // namespace
}  // namespace engine
