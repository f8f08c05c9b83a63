// The level editor in the window: `play --edit` draws its panels over the
// level, and a click on an object outlines it and fills the inspector.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

std::string fixtures() {
    return std::string(TORNADO_SOURCE_DIR) + "/tests/content";
}

struct Png {
    int w = 0, h = 0;
    unsigned char* px = nullptr;
    explicit Png(const std::string& path) {
        int channels = 0;
        px = stbi_load(path.c_str(), &w, &h, &channels, 4);
    }
    ~Png() {
        if (px) stbi_image_free(px);
    }
    const unsigned char* at(int x, int y) const {
        return px + (static_cast<std::size_t>(y) * w + x) * 4;
    }
    // Pixels in the box for which `pick` holds.
    template <class F>
    int count(int x0, int y0, int x1, int y1, F pick) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += pick(at(x, y));
        return n;
    }
};

std::string edit_shot(const std::string& name, const std::string& script) {
    const std::string dir = ::testing::TempDir();
    const std::string out = dir + "/" + name + ".png", input = dir + "/" + name + ".txt";
    std::ofstream(input) << script;
    std::remove(out.c_str());
    const std::string cmd = std::string("env -u TORNADO_CONTENT ") + TORNADO_BINARY +
                            " play test_window_scene --edit --overlay " + fixtures() +
                            " --prefs :memory: --seed 3 --size 1280x720 --input " + input +
                            " --screenshot " + out + " --frames 40 >/dev/null 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    return out;
}

bool outline(const unsigned char* p) {
    return p[0] > 230 && p[1] > 190 && p[1] < 245 && p[2] < 90;
}

TEST(EditorWindow, PanelsShowAndAClickedObjectIsOutlinedAndInspected) {
    Png idle(edit_shot("editor_idle", "# nothing\n"));
    ASSERT_NE(idle.px, nullptr);
    ASSERT_EQ(idle.w, 1280);
    // The panels: the toolbar along the top and the inspector on the right are dark.
    auto dark = [](const unsigned char* p) { return p[0] < 60 && p[1] < 60 && p[2] < 70; };
    EXPECT_GT(idle.count(0, 0, 1280, 30, dark), 1280 * 30 / 2);
    EXPECT_GT(idle.count(930, 60, 1270, 560, dark), 340 * 500 / 2);
    EXPECT_EQ(idle.count(280, 40, 910, 560, outline), 0);
    // Where the barn shows: its red, between the panels.
    long sx = 0, sy = 0, n = 0;
    for (int y = 40; y < 560; ++y)
        for (int x = 280; x < 910; ++x) {
            const unsigned char* p = idle.at(x, y);
            if (p[0] > p[1] + 50 && p[0] > p[2] + 50) sx += x, sy += y, ++n;
        }
    ASSERT_GT(n, 200) << "no barn in view";
    const int bx = static_cast<int>(sx / n), by = static_cast<int>(sy / n);
    // Inspector text: bright glyphs where the selection's name and fields go.
    auto ink = [](const unsigned char* p) { return p[0] > 150 && p[1] > 150 && p[2] > 150; };
    const int idle_ink = idle.count(930, 60, 1270, 300, ink);

    Png picked(edit_shot("editor_picked",
                         "0.3 click " + std::to_string(bx) + " " + std::to_string(by) + "\n"));
    ASSERT_NE(picked.px, nullptr);
    EXPECT_GT(picked.count(bx - 150, by - 150, bx + 150, by + 150, outline), 40)
        << "no outline round the clicked barn";
    EXPECT_GT(picked.count(930, 60, 1270, 300, ink), idle_ink + 200) << "the inspector is empty";
}

}  // namespace
