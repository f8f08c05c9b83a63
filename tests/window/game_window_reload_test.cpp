// F5 in the window: the running scene is read from disk again and restarted;
// a content error is shown on screen, the scene goes on as it was, and once
// the file is fixed the next F5 takes it.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/sdl/game_window.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class GameWindowReload : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("tornado_window_reload_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "scenes");
        std::ifstream in(std::string(TORNADO_SOURCE_DIR) +
                         "/tests/content/scenes/test_window_scene.json");
        original.assign(std::istreambuf_iterator<char>(in), {});
        write(original);

        GameWindowOptions o;
        o.window.width = 640, o.window.height = 360;
        o.window.hidden = true;
        o.window.vsync = false;
        o.engine.content_dir = std::string(TORNADO_SOURCE_DIR) + "/content";
        o.engine.overlay_dirs = {dir.string()};
        o.engine.prefs_path = ":memory:";
        o.scene = "test_window_scene";
        o.sound = false;
        std::string error;
        GameWindow::Failure failure;
        game = GameWindow::open(o, error, failure);
        ASSERT_TRUE(game) << error;
        game->engine().on_log = [](const LogLine&) {};
    }
    void TearDown() override {
        game.reset();
        fs::remove_all(dir);
    }
    void write(const std::string& text) {
        std::ofstream(dir / "scenes" / "test_window_scene.json") << text;
    }
    void press_f5() {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = game->window().id();
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = SDLK_F5;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
        game->frame(1.0 / 60);
    }
    bool shows(const std::string& start) const {
        for (const std::string& l : game->last_frame().overlay_lines)
            if (l.rfind(start, 0) == 0) return true;
        return false;
    }

    fs::path dir;
    std::string original;
    std::unique_ptr<GameWindow> game;
};

TEST_F(GameWindowReload, F5ShowsContentErrorsThenTakesTheFixedScene) {
    ASSERT_TRUE(game->frame(1.0 / 60));
    ASSERT_EQ(game->last_frame().meshes.size(), 3u);

    // Half an edit: the scene file does not parse.
    write(original.substr(0, original.size() / 2));
    press_f5();
    EXPECT_TRUE(shows("F5: content errors")) << "no notice";
    EXPECT_TRUE(shows((dir / "scenes" / "test_window_scene.json").string() + ":"))
        << "the error is not shown";
    // The scene goes on as it was, and the notice stays.
    EXPECT_FALSE(game->engine().quit_requested());
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(game->frame(1.0 / 60));
    EXPECT_EQ(game->last_frame().meshes.size(), 3u);
    EXPECT_TRUE(shows("F5: content errors"));

    // Fixed, with one more barn: the next F5 takes it.
    std::string fixed = original;
    const std::string more = R"({ "name": "Barn2", "position": [3, 1, 0],
      "components": [ { "type": "MeshRenderer", "mesh": "box", "material": "Grass" } ] },
    )";
    fixed.insert(fixed.find("{ \"name\": \"Barn\""), more);
    write(fixed);
    press_f5();
    EXPECT_TRUE(shows("F5: content reloaded"));
    EXPECT_FALSE(shows("F5: content errors"));
    EXPECT_EQ(game->last_frame().meshes.size(), 4u);
    // The note of success goes after a few seconds.
    for (int i = 0; i < 200; ++i) game->frame(1.0 / 50);
    EXPECT_TRUE(game->last_frame().overlay_lines.empty());
}

}  // namespace
}  // namespace engine
