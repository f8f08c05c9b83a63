// The whole game in a window: `tornado play` draws the fixture scene into a
// screenshot, and a click on the HUD's quit button, sent as SDL events, reaches
// the bound operation.
#include "platform/sdl/game_window.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/render/render_components.h"
#include "platform/scene.h"
#include "platform/ui/pause_menu.h"
#include "support/run_tornado.h"

namespace engine {
namespace {

std::string fixtures() {
    return std::string(TORNADO_SOURCE_DIR) + "/tests/content";
}

std::string screenshot_dir() {
    const char* d = std::getenv("TORNADO_SCREENSHOT_DIR");
    return d ? d : ::testing::TempDir();
}

struct Png {
    int w = 0, h = 0;
    unsigned char* px = nullptr;
    ~Png() {
        if (px) stbi_image_free(px);
    }
    const unsigned char* at(int x, int y) const {
        return px + (static_cast<std::size_t>(y) * w + x) * 4;
    }
};

TEST(GamePlay, ScreenshotShowsTheSceneTheLabelAndTheButton) {
    std::string out = screenshot_dir() + "/test_window_scene.png";
    std::remove(out.c_str());
    // The built-in content comes from the source tree, not from the environment.
    // Leak checks are on: `play` leaves out what D-Bus and the GL driver keep,
    // so their allocations do not turn a good run into exit code 1.
    std::string cmd = std::string("env -u TORNADO_CONTENT ASAN_OPTIONS=detect_leaks=1 ") +
                      TORNADO_BINARY + " play test_window_scene --overlay " + fixtures() +
                      " --prefs :memory: --seed 3 --screenshot " + out +
                      " --frames 30 --size 640x360";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::printf("screenshot: %s\n", out.c_str());

    Png png;
    int channels = 0;
    png.px = stbi_load(out.c_str(), &png.w, &png.h, &channels, 4);
    ASSERT_NE(png.px, nullptr) << "no PNG at " << out;
    ASSERT_EQ(png.w, 640);
    ASSERT_EQ(png.h, 360);

    // The quit button: solid blue in the bottom-left corner.
    const unsigned char* b = png.at(120, 320);
    EXPECT_LT(b[0], 60);
    EXPECT_GT(b[2], 180);
    // The label: yellow ink in the top middle.
    int yellow = 0;
    for (int y = 20; y < 80; ++y)
        for (int x = 200; x < 440; ++x)
            yellow += png.at(x, y)[0] > 200 && png.at(x, y)[1] > 200 && png.at(x, y)[2] < 80;
    EXPECT_GT(yellow, 300) << "no label ink";
    // The barn: red in the middle of the screen.
    int red = 0;
    for (int y = 170; y < 250; ++y)
        for (int x = 290; x < 350; ++x) red += png.at(x, y)[0] > png.at(x, y)[1] + 40;
    EXPECT_GT(red, 500) << "no barn";
    // Grass below it.
    const unsigned char* g = png.at(500, 330);
    EXPECT_GT(g[1], g[0]);
    EXPECT_GT(g[1], g[2]);
}

// Without a display `play` says so in one line and stops: with the X11 driver
// asked for, and with no display variable at all (where SDL would otherwise
// fall back to its offscreen driver and play unseen for ever).
// A display named but with no X server behind it is said so too: the game
// never runs on where nobody sees it.
TEST(GamePlay, WithoutADisplayPlaySaysToUseSim) {
    for (const char* env : {"-u DISPLAY SDL_VIDEODRIVER=x11", "-u DISPLAY -u SDL_VIDEODRIVER",
                            "-u SDL_VIDEODRIVER DISPLAY=:9999"}) {
        auto r = testing_support::run_command(std::string("env -u WAYLAND_DISPLAY ") + env +
                                              " ASAN_OPTIONS=detect_leaks=0 timeout 60 " +
                                              TORNADO_BINARY +
                                              " play test_window_scene --frames 5 --overlay " +
                                              fixtures() + " --prefs :memory: 2>&1");
        EXPECT_EQ(WEXITSTATUS(r.status), 4) << env << "\n" << r.out;
        EXPECT_NE(r.out.find("no display"), std::string::npos) << env << "\n" << r.out;
        EXPECT_NE(r.out.find("tornado sim"), std::string::npos) << env << "\n" << r.out;
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << env << "\n" << r.out;
    }
}

// A damaged HUD font chosen in project.json: one warning naming it and the
// font used instead, and the label is still drawn.
TEST(GamePlay, ADamagedChosenFontGivesWayToTheNextWithOneWarning) {
    namespace fs = std::filesystem;
    fs::path content =
        fs::temp_directory_path() / ("tornado_font_content_" + std::to_string(getpid()));
    fs::remove_all(content);
    fs::copy(std::string(TORNADO_SOURCE_DIR) + "/content", content, fs::copy_options::recursive);
    fs::path font = content / "cut.ttc";
    {
        std::ifstream in("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", std::ios::binary);
        std::string bytes(4096, '\0');
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        std::ofstream(font, std::ios::binary)
            << bytes;  // the header and table list, the tables cut off
    }
    std::string project;
    {
        std::ifstream in(content / "project.json");
        project.assign(std::istreambuf_iterator<char>(in), {});
    }
    project.insert(project.find('{') + 1, "\"fonts\": [\"cut.ttc\"],");
    std::ofstream(content / "project.json") << project;

    std::string out = screenshot_dir() + "/test_window_font.png";
    std::remove(out.c_str());
    auto r = testing_support::run_command(
        std::string("ASAN_OPTIONS=detect_leaks=1 ") + TORNADO_BINARY +
        " play test_window_scene --content " + content.string() + " --overlay " + fixtures() +
        " --prefs :memory: --seed 3 --screenshot " + out + " --frames 10 --size 640x360 2>&1");
    fs::remove_all(content);
    const std::string& text = r.out;
    ASSERT_EQ(WEXITSTATUS(r.status), 0) << text;
    std::size_t warnings = 0;
    for (std::size_t at = text.find("warning: "); at != std::string::npos;
         at = text.find("warning: ", at + 1))
        if (text.compare(at, 20, "warning: no sound de") != 0) ++warnings;
    EXPECT_EQ(warnings, 1u) << text;
    EXPECT_NE(text.find(font.string() + ": table "), std::string::npos) << text;
    EXPECT_NE(text.find("drawing text with /usr/share/fonts/truetype/wqy/wqy-microhei.ttc"),
              std::string::npos)
        << text;

    Png png;
    int channels = 0;
    png.px = stbi_load(out.c_str(), &png.w, &png.h, &channels, 4);
    ASSERT_NE(png.px, nullptr) << "no PNG at " << out;
    int yellow = 0;
    for (int y = 20; y < 80; ++y)
        for (int x = 200; x < 440; ++x)
            yellow += png.at(x, y)[0] > 200 && png.at(x, y)[1] > 200 && png.at(x, y)[2] < 80;
    EXPECT_GT(yellow, 300) << "no label ink";
}

class GameWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        GameWindowOptions o;
        o.window.width = 640, o.window.height = 360;
        o.window.hidden = true;
        o.window.vsync = false;
        o.engine.content_dir = std::string(TORNADO_SOURCE_DIR) + "/content";
        o.engine.overlay_dirs = {fixtures()};
        o.engine.prefs_path = ":memory:";
        o.engine.seed = 5;
        o.scene = "test_window_scene";
        o.sound = false;
        std::string error;
        GameWindow::Failure failure;
        game = GameWindow::open(o, error, failure);
        ASSERT_TRUE(game) << error;
    }

    void push_mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = game->window().id();
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x, e.button.y = y;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    void push_key(SDL_Keycode key) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = game->window().id();
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = key;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }

    std::unique_ptr<GameWindow> game;
};

TEST_F(GameWindowTest, ClickOnTheQuitButtonQuits) {
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(game->frame(1.0 / 60));
    const RenderFrame& f = game->last_frame();
    EXPECT_EQ(f.meshes.size(), 3u);
    EXPECT_EQ(f.hud_texts.size(), 1u);
    EXPECT_EQ(f.hud_quads.size(), 1u);

    // A click beside the button does nothing.
    push_mouse(SDL_MOUSEBUTTONDOWN, 400, 320);
    EXPECT_TRUE(game->frame(1.0 / 60));
    push_mouse(SDL_MOUSEBUTTONUP, 400, 320);
    EXPECT_TRUE(game->frame(1.0 / 60));
    EXPECT_FALSE(game->engine().quit_requested());

    push_mouse(SDL_MOUSEBUTTONDOWN, 120, 320);
    EXPECT_FALSE(game->frame(1.0 / 60));
    EXPECT_TRUE(game->engine().quit_requested());
}

TEST_F(GameWindowTest, PauseAndOverlayKeys) {
    ASSERT_TRUE(game->frame(1.0 / 60));
    push_key(SDLK_p);
    game->frame(1.0 / 60);
    EXPECT_TRUE(game->runtime().paused());
    double t = game->engine().clock().game_time;
    game->frame(1.0 / 60);
    EXPECT_EQ(game->engine().clock().game_time, t) << "paused";
    push_key(SDLK_p);
    game->frame(1.0 / 60);
    EXPECT_FALSE(game->runtime().paused());
    EXPECT_GT(game->engine().clock().game_time, t);

    EXPECT_TRUE(game->last_frame().overlay_lines.empty());
    push_key(SDLK_F3);
    game->frame(1.0 / 60);
    ASSERT_GE(game->last_frame().overlay_lines.size(), 4u);
    EXPECT_EQ(game->last_frame().overlay_lines[2].rfind("live objects", 0), 0u);
    push_key(SDLK_F3);
    game->frame(1.0 / 60);
    EXPECT_TRUE(game->last_frame().overlay_lines.empty());
}

TEST_F(GameWindowTest, LosingTheFocusPausesAndThePauseMenuResumesOnAClick) {
    ASSERT_TRUE(game->frame(1.0 / 60));
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = game->window().id();
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    game->frame(1.0 / 60);
    ASSERT_TRUE(game->runtime().paused());
    game->frame(1.0 / 60);
    const double t = game->engine().clock().game_time;
    bool titled = false;
    for (const HudText& text : game->last_frame().hud_texts)
        titled = titled || text.text == "Paused";
    EXPECT_TRUE(titled) << "the pause menu is drawn";

    // Its Resume button, clicked where it shows (window points are pixels here).
    const Vec2 screen(static_cast<float>(game->window().drawable_width()),
                      static_cast<float>(game->window().drawable_height()));
    Vec2 at(0);
    for (const PauseMenu::Item& i : game->runtime().pause_menu().items(screen))
        if (i.name == "Resume") at = (i.box.min + i.box.max) * 0.5f;
    const float scale = screen.x / 640.0f;
    push_mouse(SDL_MOUSEBUTTONDOWN, static_cast<int>(at.x / scale), static_cast<int>(at.y / scale));
    game->frame(1.0 / 60);
    EXPECT_FALSE(game->runtime().paused());
    EXPECT_EQ(game->engine().clock().game_time, t) << "no game time passed while paused";
    push_mouse(SDL_MOUSEBUTTONUP, static_cast<int>(at.x / scale), static_cast<int>(at.y / scale));
    game->frame(1.0 / 60);
    EXPECT_GT(game->engine().clock().game_time, t);
}

}  // namespace
}  // namespace engine
