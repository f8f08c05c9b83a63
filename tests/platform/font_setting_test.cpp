// project.json's "fonts": the HUD fonts a game or a mod picks, tried before
// the game's default list; paths are read from the content folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/components.h"
#include "platform/content/content.h"
#include "platform/registry.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Each test builds a throwaway content folder, loads it through Content and compares the resulting
// font list with default_fonts(). An empty project string writes no project.json at all. The
// folder is named after the process id and emptied on every call, so it is shared by the tests of
// one process, which must run one after another. A failed ASSERT skips the removal at a test's
// end, and the next call clears what was left.
fs::path content_with_project(const std::string& project) {
    fs::path dir = fs::temp_directory_path() / ("tornado_font_setting_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    if (!project.empty()) std::ofstream(dir / "project.json") << project;
    return dir;
}

TEST(FontSetting, WithoutItTheDefaultListIsUsed) {
    fs::path dir = content_with_project("");
    // Declared before the Content that is built from it, so it is destroyed after it.
    const auto registry = game_components();
    Content c(dir.string(), *registry);
    ASSERT_TRUE(c.load_base());
    // An ASSERT, because the next lines index the list.
    ASSERT_EQ(c.project().fonts.size(), default_fonts().size());
    EXPECT_EQ(c.project().fonts[0].path, kDefaultFontPath);
    EXPECT_EQ(c.project().fonts[0].face, 0);
    EXPECT_FALSE(c.project().fonts[0].optional);
    fs::remove_all(dir);
}

TEST(FontSetting, ChosenFontsComeFirstThenTheDefaultsAsFallbacks) {
    fs::path dir = content_with_project(
        R"({"fonts": ["fonts/Game.ttf", {"path": "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", "face": 1}]})");
    const auto registry = game_components();
    Content c(dir.string(), *registry);
    ASSERT_TRUE(c.load_base()) << c.base_errors().lines.front();
    const auto& f = c.project().fonts;
    ASSERT_EQ(f.size(), 2 + default_fonts().size());
    // A relative path is joined to the content folder.
    EXPECT_EQ(f[0].path, dir.string() + "/fonts/Game.ttf");
    EXPECT_FALSE(f[0].optional);
    EXPECT_EQ(f[1].face, 1);
    EXPECT_EQ(f[2].path, kDefaultFontPath);
    // Behind chosen fonts the defaults become optional, even the first one, which is required when
    // the project chooses nothing.
    for (std::size_t i = 2; i < f.size(); ++i) EXPECT_TRUE(f[i].optional) << f[i].path;
    fs::remove_all(dir);
}

}  // namespace
}  // namespace engine
