// The desktop's host: the store where the XDG rules put a program's data, and
// links handed to the desktop's opener with nothing left running behind.
#include "platform/sdl/desktop_host.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using engine::DesktopHost;
using engine::EnvLookup;

EnvLookup env_of(std::map<std::string, std::string> vars) {
    return [vars = std::move(vars)](const char* name) -> const char* {
        auto it = vars.find(name);
        return it == vars.end() ? nullptr : it->second.c_str();
    };
}

TEST(DesktopHost, StoreFollowsTheXdgRules) {
    struct Case {
        std::map<std::string, std::string> env;
        const char* expected;  // "" for none: preferences in memory
    };
    const Case cases[] = {
        {{{"XDG_DATA_HOME", "/x/data"}, {"HOME", "/home/p"}}, "/x/data/tornado/prefs.db"},
        {{{"XDG_DATA_HOME", ""}, {"HOME", "/home/p"}}, "/home/p/.local/share/tornado/prefs.db"},
        {{{"HOME", "/home/p"}}, "/home/p/.local/share/tornado/prefs.db"},
        // A relative XDG_DATA_HOME is no folder to rely on: ignored.
        {{{"XDG_DATA_HOME", "data"}, {"HOME", "/home/p"}}, "/home/p/.local/share/tornado/prefs.db"},
        // Never the working folder.
        {{}, ""},
        {{{"HOME", ""}}, ""},
        {{{"XDG_DATA_HOME", "rel"}, {"HOME", "also/rel"}}, ""},
    };
    for (const Case& c : cases) {
        const engine::StoreLocation at = engine::xdg_store_location(env_of(c.env));
        EXPECT_EQ(at.path, c.expected);
        EXPECT_EQ(at.warning.empty(), *c.expected != '\0') << at.warning;
    }
}

TEST(DesktopHost, MakesTheStoresFolderOnlyWhereItBelongs) {
    const fs::path dir =
        fs::path(testing::TempDir()) / ("tornado_host_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "home");
    // XDG_DATA_HOME's folder is made as the rules say, private to the player.
    DesktopHost xdg(env_of({{"XDG_DATA_HOME", (dir / "data").string()}}));
    EXPECT_EQ(xdg.store_location().path, (dir / "data/tornado/prefs.db").string());
    EXPECT_TRUE(fs::is_directory(dir / "data/tornado"));
    EXPECT_EQ(fs::status(dir / "data/tornado").permissions() & fs::perms::all,
              fs::perms::owner_all);
    DesktopHost home(env_of({{"HOME", (dir / "home").string()}}));
    EXPECT_EQ(home.store_location().path, (dir / "home/.local/share/tornado/prefs.db").string());
    // A home that is not there gets no folders made for it.
    DesktopHost gone(env_of({{"HOME", (dir / "gone").string()}}));
    const engine::StoreLocation at = gone.store_location();
    EXPECT_EQ(at.path, "");
    EXPECT_NE(at.warning.find((dir / "gone").string()), std::string::npos) << at.warning;
    EXPECT_FALSE(fs::exists(dir / "gone"));
    fs::remove_all(dir);
}

TEST(DesktopHost, OpensALinkAndLeavesNoProcessBehind) {
    // A stand-in for the desktop's opener that notes its arguments.
    const fs::path dir =
        fs::path(testing::TempDir()) / ("tornado_open_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path noted = dir / "opened.txt";
    {
        std::ofstream script(dir / "xdg-open");
        script << "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" > " << (dir / "part").string()
               << " && mv " << (dir / "part").string() << " " << noted.string() << "\n";
    }
    fs::permissions(dir / "xdg-open", fs::perms::owner_all);
    const std::string old_path = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (dir.string() + ":" + old_path).c_str(), 1);

    DesktopHost host;
    std::string why;
    const std::string url = "https://example.com/a page?x=1&y='2';$(echo no)";
    EXPECT_TRUE(host.open_link(url, why)) << why;
    setenv("PATH", old_path.c_str(), 1);

    // Every process started for the link has been waited for: none is left
    // for this process to reap, running or a zombie.
    int status = 0;
    errno = 0;
    EXPECT_EQ(waitpid(-1, &status, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);

    // The opener (detached, run to its end by itself) got the address whole,
    // as one argument, with nothing in it run by a shell.
    for (int i = 0; i < 500 && !fs::exists(noted); ++i) usleep(10000);
    std::ifstream in(noted);
    std::stringstream got;
    got << in.rdbuf();
    EXPECT_EQ(got.str(), "1|" + url + "\n");
    fs::remove_all(dir);
}

}  // namespace
