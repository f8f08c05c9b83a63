// `cmake --install` lays the game out where a Linux desktop looks for it:
// bin/tornado, share/tornado/content, a desktop entry and its icons; and the
// installed game plays from its own content, not the source tree's, even
// after the installed tree is moved.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/run_tornado.h"

namespace {

namespace fs = std::filesystem;

testing_support::CommandResult run(const std::string& cmd) {
    testing_support::CommandResult r;
    FILE* p = popen((cmd + " 2>&1").c_str(), "r");
    if (!p) return r;
    char buf[4096];
    while (std::fgets(buf, sizeof buf, p)) r.out += buf;
    r.status = pclose(p);
    return r;
}

std::string read_text(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

TEST(Install, TheInstalledGamePlaysFromItsOwnContent) {
#ifndef TORNADO_WINDOW_BUILD
    GTEST_SKIP() << "an installed game finds its content through the desktop host, which a "
                    "build without the window (make test-arm64) does not have";
#endif
    std::string tmpl = (fs::path(::testing::TempDir()) / "tornado-install-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    const fs::path prefix = fs::path(tmpl) / "usr";
    const auto installed =
        run("cmake --install " + std::string(TORNADO_BUILD_DIR) + " --prefix " + prefix.string());
    ASSERT_EQ(installed.status, 0) << installed.out;

    EXPECT_TRUE(fs::is_regular_file(prefix / "bin/tornado"));
    const fs::path content = prefix / "share/tornado/content";
    EXPECT_TRUE(fs::is_regular_file(content / "project.json"));
    EXPECT_TRUE(fs::is_regular_file(content / "scenes/LEVEL1.json"));
    EXPECT_TRUE(fs::is_regular_file(content / "templates/House.json"));
    const std::string entry = read_text(prefix / "share/applications/tornado.desktop");
    EXPECT_NE(entry.find("[Desktop Entry]"), std::string::npos);
    EXPECT_NE(entry.find("\nExec=tornado"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nIcon=tornado\n"), std::string::npos) << entry;
    for (const char* size : {"16x16", "32x32", "48x48", "64x64", "128x128", "256x256"}) {
        const std::string icon =
            read_text(prefix / "share/icons/hicolor" / size / "apps/tornado.png");
        EXPECT_EQ(icon.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8)) << size;
    }
    EXPECT_NE(read_text(prefix / "share/icons/hicolor/scalable/apps/tornado.svg").find("<svg"),
              std::string::npos);
    const std::string metainfo = read_text(prefix / "share/metainfo/tornado.metainfo.xml");
    EXPECT_NE(metainfo.find("<launchable type=\"desktop-id\">tornado.desktop</launchable>"),
              std::string::npos)
        << metainfo;
    EXPECT_NE(metainfo.find("<binary>tornado</binary>"), std::string::npos) << metainfo;
    EXPECT_NE(read_text(prefix / "share/man/man6/tornado.6").find(".TH TORNADO 6"),
              std::string::npos);

    // A scene only the installed content holds: found, so the installed game
    // reads its own content and not the source tree's.
    std::ofstream(content / "scenes/test_installed_only.json")
        << R"({"description": "Only in an installed game's content.", "objects": [{"name": "Marker"}]})";
    ASSERT_FALSE(
        fs::exists(fs::path(TORNADO_SOURCE_DIR) / "content/scenes/test_installed_only.json"));
    // The installed tree can be moved as a whole.
    const fs::path moved = fs::path(tmpl) / "opt";
    fs::rename(prefix, moved);
    const std::string game = "env -u TORNADO_CONTENT ASAN_OPTIONS=detect_leaks=0 " +
                             std::string(TORNADO_EMULATOR) + " " + (moved / "bin/tornado").string();
    auto r = run(game + " sim test_installed_only --seconds 0.5 --json");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find(R"("event":"load","time":0,"scene":"test_installed_only")"),
              std::string::npos)
        << r.out;
    r = run(game + " sim LEVEL1 --seconds 1");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("load LEVEL1"), std::string::npos) << r.out;
    r = run(game + " lint");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find((moved / "share/tornado/content").string()), std::string::npos) << r.out;

    // Without its content the installed game says where it looked, in one
    // line, and never falls back to the source tree it was built from.
    fs::remove_all(moved / "share/tornado/content");
    for (const char* args : {" sim LEVEL1 --seconds 0.1", " lint", " LEVEL1 --frames 1"}) {
        r = run(game + args);
        EXPECT_TRUE(WIFEXITED(r.status) && WEXITSTATUS(r.status) == 3) << args << "\n" << r.out;
        EXPECT_NE(r.out.find("content is missing"), std::string::npos) << args << "\n" << r.out;
        EXPECT_NE(r.out.find((moved / "share/tornado/content").string()), std::string::npos)
            << args << "\n"
            << r.out;
        EXPECT_EQ(r.out.find(TORNADO_SOURCE_DIR), std::string::npos) << args << "\n" << r.out;
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << args << "\n" << r.out;
    }
    fs::remove_all(tmpl);
}

}  // namespace
