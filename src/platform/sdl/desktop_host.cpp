/*
 * Finds the game's content and the place for its preferences on a desktop, and gets the clock and
 * link opening from SDL. File reads and listings are passed on to the host from standard_host().
 * Environment variables are read through a lookup the caller may replace. A store location that
 * cannot be used comes back as an empty path with a warning, so the caller can go on with
 * preferences in memory.
 */
#include "platform/sdl/desktop_host.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

namespace engine {

namespace fs = std::filesystem;

namespace {

// Null for an unset, empty or relative value, so callers fall through to their next choice.
const char* absolute(const EnvLookup& env, const char* name) {
    const char* v = env(name);
    return v && v[0] == '/' ? v : nullptr;
}

}  // namespace

StoreLocation xdg_store_location(const EnvLookup& env) {
    if (const char* data = absolute(env, "XDG_DATA_HOME"))
        return {(fs::path(data) / "tornado" / "prefs.db").string(), ""};
    if (const char* home = absolute(env, "HOME"))
        return {(fs::path(home) / ".local" / "share" / "tornado" / "prefs.db").string(), ""};
    return {"",
            "neither XDG_DATA_HOME nor HOME names a folder to keep the game's progress in; "
            "playing with preferences in memory, nothing this run stores is kept"};
}

DesktopHost::DesktopHost(EnvLookup env)
    : env_(env ? std::move(env) : EnvLookup([](const char* n) { return std::getenv(n); })),
      files_(standard_host()) {}

FileRead DesktopHost::read_file(const std::string& path, std::size_t max_bytes,
                                std::string& out) const {
    return files_->read_file(path, max_bytes, out);
}

PathKind DesktopHost::path_kind(const std::string& path) const {
    return files_->path_kind(path);
}

std::vector<std::string> DesktopHost::list_folder(const std::string& path) const {
    return files_->list_folder(path);
}

ContentSearch DesktopHost::find_content() const {
    ContentSearch s;
    // Notes each folder tried, found or not, so the result can tell where the search went. A
    // folder counts only if it holds a project.json file.
    auto take = [&](const std::string& dir) {
        s.looked.push_back(dir);
        if (path_kind(dir + "/project.json") == PathKind::File) s.dir = dir;
        return !s.dir.empty();
    };
    // A variable set to an empty string counts as unset.
    if (const char* set = env_("TORNADO_CONTENT"); set && *set) {
        take(set);
        return s;  // asked for by name: nowhere else
    }
    char* base = SDL_GetBasePath();
    if (!base) return s;
    const fs::path bin(base);
    // The path holds its own copy of the text, so SDL's buffer can be freed here.
    SDL_free(base);
#ifdef TORNADO_CONTENT_FROM_BIN
    // Folds ".." as text without touching the disk: /opt/game/bin/ with ../share gives
    // /opt/game/share.
    if (take((bin / TORNADO_CONTENT_FROM_BIN).lexically_normal().string())) return s;
#endif
#if defined(TORNADO_BUILD_TREE) && defined(TORNADO_SOURCE_DIR)
    std::error_code ec;
    // Compares the folders themselves and not their spelling, so a symbolic link matches too. With
    // `ec`, a build folder that is gone gives false and no exception.
    if (fs::equivalent(bin, TORNADO_BUILD_TREE, ec))
        take(std::string(TORNADO_SOURCE_DIR) + "/content");
#endif
    return s;
}

StoreLocation DesktopHost::store_location() const {
    StoreLocation at = xdg_store_location(env_);
    if (at.path.empty()) return at;
    const fs::path folder = fs::path(at.path).parent_path();
    std::error_code ec;
    // A home that is not there is no place to make one in.
    const char* home = absolute(env_, "HOME");
    // HOME matters only when the path was built from it; with a usable XDG_DATA_HOME it is not
    // checked.
    if (!absolute(env_, "XDG_DATA_HOME") && home && !fs::is_directory(home, ec))
        return {"", std::string("the home folder ") + home +
                        " is not there; playing with preferences in memory, nothing this run "
                        "stores is kept"};
    // Owner-only permissions are set just on a folder made here; one that exists keeps its own.
    if (!fs::is_directory(folder, ec)) {
        fs::create_directories(folder, ec);
        if (!ec)
            fs::permissions(folder, fs::perms::owner_all, ec);
        else
            return {"", "cannot make the folder " + folder.string() + " for the game's progress (" +
                            ec.message() +
                            "); playing with preferences in memory, nothing this run stores is "
                            "kept"};
    }
    return at;
}

double DesktopHost::seconds() const {
    // Only differences between two readings mean anything, as the counter's starting point is
    // arbitrary.
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

std::uint64_t DesktopHost::clock_seed() const {
    // Mixing in the fine counter helps runs started at almost the same time get different seeds.
    return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) ^
           SDL_GetPerformanceCounter();
}

// SDL hands the address to the desktop's opener as one argument, never
// through a shell, and waits for the process it starts, so none is left over.
bool DesktopHost::open_link(const std::string& url, std::string& why) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    why = SDL_GetError();
    return false;
}

}  // namespace engine
