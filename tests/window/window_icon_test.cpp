// The window hands the desktop its own icon (the picture the icon generator
// draws), so the task bar shows the tornado instead of a blank square.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/sdl/game_window.h"

// Xlib's macros (None, Success, Bool) after everything else.
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

using namespace engine;

TEST(WindowIcon, TheWindowCarriesTheGamesIcon) {
    GameWindowOptions o;
    o.window.width = 320, o.window.height = 240;
    o.window.hidden = true;
    o.window.vsync = false;
    o.engine.content_dir = std::string(TORNADO_SOURCE_DIR) + "/content";
    o.engine.overlay_dirs = {std::string(TORNADO_SOURCE_DIR) + "/tests/content"};
    o.engine.prefs_path = ":memory:";
    o.scene = "test_window_scene";
    o.sound = false;
    std::string error;
    GameWindow::Failure failure;
    auto game = GameWindow::open(o, error, failure);
    ASSERT_TRUE(game) << error;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(game->window().sdl_window(), &info)) << SDL_GetError();
    if (info.subsystem != SDL_SYSWM_X11) GTEST_SKIP() << "not an X11 window";
    Display* display = info.info.x11.display;
    const Atom icon = XInternAtom(display, "_NET_WM_ICON", False);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    ASSERT_EQ(XGetWindowProperty(display, info.info.x11.window, icon, 0, 1 << 16, False,
                                 XA_CARDINAL, &type, &format, &items, &after, &data),
              Success);
    ASSERT_NE(data, nullptr) << "no icon on the window";
    const auto* v = reinterpret_cast<const unsigned long*>(data);
    ASSERT_GE(items, 2u);
    EXPECT_EQ(v[0], 64u);  // width and height, then the pixels
    EXPECT_EQ(v[1], 64u);
    EXPECT_EQ(items, 2u + 64u * 64u);
    // The corners are clear (a rounded square), the middle is not.
    if (items == 2u + 64u * 64u) {
        EXPECT_EQ((v[2] & 0xffffffffu) >> 24, 0u);  // 32-bit ARGB in each long
        EXPECT_EQ((v[2 + 32 * 64 + 32] & 0xffffffffu) >> 24, 255u);
    }
    XFree(data);
}

}  // namespace
