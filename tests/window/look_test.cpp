// What a player sees, from screenshots of the real game: the tornado fills
// more of the screen at each stage, big text has sharp edges, and the menu's
// level tiles show pictures of their levels, greyed while locked. Every run
// is seeded and renders a fixed number of frames.
#include <gtest/gtest.h>
#include <stb_image.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

// Pictures go where TORNADO_SCREENSHOT_DIR says, else into a folder of this
// test process's own, so runs side by side do not share files.
std::string out_dir() {
    const char* d = std::getenv("TORNADO_SCREENSHOT_DIR");
    if (d) return d;
    static const std::string own = [] {
        std::string dir = ::testing::TempDir() + "/tornado_look_" + std::to_string(getpid());
        mkdir(dir.c_str(), 0755);
        return dir;
    }();
    return own;
}

// The built-in content comes from the source tree; the GL driver keeps
// allocations until exit (see window_smoke_test.cpp).
int run(const std::string& args) {
    const std::string cmd = std::string("env -u TORNADO_CONTENT ASAN_OPTIONS=detect_leaks=0 ") +
                            TORNADO_BINARY + " " + args + " >/dev/null 2>&1";
    return std::system(cmd.c_str());
}

struct Png {
    int w = 0, h = 0;
    std::vector<unsigned char> px;
    bool load(const std::string& path) {
        int channels = 0;
        unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
        if (!data) return false;
        px.assign(data, data + static_cast<std::size_t>(w) * h * 4);
        stbi_image_free(data);
        return true;
    }
    const unsigned char* at(int x, int y) const {
        return &px[(static_cast<std::size_t>(y) * w + x) * 4];
    }
    float luminance(int x, int y) const {
        const unsigned char* p = at(x, y);
        return 0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2];
    }
};

Png picture(const std::string& name, const std::string& args) {
    const std::string path = out_dir() + "/" + name + ".png";
    std::remove(path.c_str());
    EXPECT_EQ(run(args + " --out " + path), 0) << args;
    Png p;
    EXPECT_TRUE(p.load(path)) << "no picture at " << path;
    std::printf("picture: %s\n", path.c_str());
    return p;
}

// Share of the screen where a picture differs clearly from one without the tornado.
float share_covered(const Png& with, const Png& without) {
    if (with.w != without.w || with.h != without.h || with.px.empty()) return 0;
    int covered = 0;
    for (int y = 0; y < with.h; ++y)
        for (int x = 0; x < with.w; ++x) {
            const unsigned char *a = with.at(x, y), *b = without.at(x, y);
            covered += std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 30;
        }
    return static_cast<float>(covered) / static_cast<float>(with.w * with.h);
}

// The top view rises with each stage: each stage is measured against the
// same view without its funnel drawn ("EF5:bare"), so what differs is the storm.
TEST(Look, TheTornadoCoversMoreOfTheScreenAtEachStageAndAtMostAThird) {
    struct Case {
        const char* level;
        float ef2_least;
    };
    for (const Case& c : {Case{"LEVEL1", 0.03f}, Case{"LEVEL11", 0.03f}}) {
        // The game's own camera, without the HUD over it.
        const std::string view = std::string("picture ") + c.level +
                                 " --view top --frames 30 --size 640x360 --seed 3 --stage ";
        float last = 0;
        std::vector<float> shares;
        for (const std::string stage : {"EF2", "EF3", "EF4", "EF5"}) {
            const std::string name = std::string("look_tornado_") + c.level + "_" + stage;
            const float share = share_covered(picture(name, view + stage),
                                              picture(name + "_bare", view + stage + ":bare"));
            std::printf("%s: %s covers %.1f %% of the screen\n", c.level, stage.c_str(),
                        share * 100);
            EXPECT_GT(share, last) << c.level << " " << stage;
            last = share;
            shares.push_back(share);
        }
        ASSERT_EQ(shares.size(), 4u);
        EXPECT_GT(shares[0], c.ef2_least) << c.level << ": EF2 shows from the top view";
        EXPECT_GT(shares[3], 1.5f * shares[0]) << c.level << ": EF5 is the larger storm";
        EXPECT_LT(shares[3], 0.36f) << c.level << ": EF5 leaves the player the rest of the view";
    }
}

// What the storm is about to hit stays in sight: a house 30 m ahead of an EF5
// storm changes the top view nearly as much as it does with no storm drawn.
TEST(Look, AHouseAheadOfAnEf5StormStillShows) {
    const auto shot = [](const std::string& scene, const std::string& stage) {
        return picture(
            "look_ahead_" + scene + "_" + stage.substr(0, 3) + (stage.size() > 3 ? "_bare" : ""),
            "picture " + scene +
                " --overlay " TORNADO_SOURCE_DIR
                "/tests/content --view top "
                "--frames 30 --size 960x540 --seed 3 --stage " +
                stage);
    };
    const float with_storm =
        share_covered(shot("test_look_house_ahead", "EF5"), shot("test_look_no_house", "EF5"));
    const float bare = share_covered(shot("test_look_house_ahead", "EF5:bare"),
                                     shot("test_look_no_house", "EF5:bare"));
    std::printf("the house changes %.2f %% of the view, %.2f %% with no storm drawn\n",
                with_storm * 100, bare * 100);
    ASSERT_GT(bare, 0.0005f) << "the house is in the view";
    EXPECT_GT(with_storm, 0.6f * bare) << "the storm hides what it is about to hit";
}

// Across a text's strokes: the mean run of pixels between 15 % and 85 % of
// the way from the background to the ink. Glyphs scaled up from a smaller
// size blur into runs of two pixels and more.
float mean_edge_width(const Png& p, int x0, int x1, int y0, int y1) {
    float lo = 255, hi = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            lo = std::min(lo, p.luminance(x, y)), hi = std::max(hi, p.luminance(x, y));
    const float t1 = lo + 0.15f * (hi - lo), t2 = lo + 0.85f * (hi - lo);
    int edges = 0, total = 0;
    for (int y = y0; y < y1; ++y) {
        int run = 0, side = -1;  // 0 background, 1 ink
        for (int x = x0; x < x1; ++x) {
            const float v = p.luminance(x, y);
            if (v > t1 && v < t2) {
                ++run;
                continue;
            }
            const int now = v >= t2 ? 1 : 0;
            if (run > 0 && side >= 0 && now != side) ++edges, total += run;
            run = 0;
            side = now;
        }
    }
    return edges > 0 ? static_cast<float>(total) / static_cast<float>(edges) : 99.0f;
}

class MenuScreenshot : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        const std::string path = out_dir() + "/look_menu.png";
        std::remove(path.c_str());
        ASSERT_EQ(
            run("play Menu --prefs :memory: --seed 3 --frames 10 --size 1280x720 --screenshot " +
                path),
            0);
        ASSERT_TRUE(menu.load(path));
        std::printf("screenshot: %s\n", path.c_str());
    }
    static Png menu;
};
Png MenuScreenshot::menu;

TEST_F(MenuScreenshot, TheTitlesEdgesAreSharp) {
    // "TORNADO", 72 pixels high, at the top middle.
    const float width = mean_edge_width(menu, 490, 790, 30, 90);
    std::printf("title edge width %.2f pixels\n", width);
    EXPECT_LT(width, 1.4f);
}

// The menu is drawn at the window's height: its title stays as sharp on a
// small 4:3 window as on a large one (text is rasterised at the size drawn).
TEST(Look, TheMenusTitleIsSharpAtEverySize) {
    for (const auto& [w, h] : {std::pair{1024, 768}, std::pair{2560, 1440}}) {
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        const std::string path = out_dir() + "/look_menu_" + size + ".png";
        std::remove(path.c_str());
        ASSERT_EQ(run("play Menu --prefs :memory: --seed 3 --frames 10 --size " + size +
                      " --screenshot " + path),
                  0);
        Png shot;
        ASSERT_TRUE(shot.load(path));
        ASSERT_EQ(shot.w, w);
        // "TORNADO", 72 pixels of a 720-pixel screen high, at the top middle.
        const float s = static_cast<float>(h) / 720.0f;
        const auto at = [&](float v) { return static_cast<int>(v * s); };
        const float width = mean_edge_width(shot, w / 2 - at(150), w / 2 + at(150), at(30), at(90));
        std::printf("%s: title edge width %.2f pixels\n", size.c_str(), width);
        EXPECT_LT(width, 1.4f) << size;
    }
}

TEST_F(MenuScreenshot, LevelTilesShowTheirLevelsLockedOnesGreyed) {
    // The grid's first row: level 1 (open on a fresh store), then 2 (locked).
    const auto tile = [&](int col, int row, std::set<int>& colours, float& colourfulness) {
        colourfulness = 0;
        int n = 0;
        for (int y = 215 + row * 118; y < 285 + row * 118; ++y)
            for (int x = 515 + col * 152; x < 645 + col * 152; ++x, ++n) {
                const unsigned char* p = menu.at(x, y);
                colours.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
                colourfulness +=
                    static_cast<float>(std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}));
            }
        colourfulness /= static_cast<float>(n);
    };
    std::set<int> open;
    float open_colour = 0;
    tile(0, 0, open, open_colour);
    EXPECT_GT(open.size(), 150u) << "a picture, not a plain tile";
    for (int k = 2; k <= 12; ++k) {
        std::set<int> locked;
        float locked_colour = 0;
        tile((k - 1) % 4, (k - 1) / 4, locked, locked_colour);
        EXPECT_GT(locked.size(), 20u)
            << "level " << k
            << ": a locked level still shows its picture (a plain tile has a few colours)";
        EXPECT_GT(open_colour, 2.0f * locked_colour + 5.0f)
            << "level " << k << ": the locked picture is greyed";
    }
}

}  // namespace
