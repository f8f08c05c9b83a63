/*
 * Answers the Host questions with the standard library and read_regular_file. Preferences get no
 * file and links are not opened, so a run leaves neither behind. The object has no fields, which
 * lets standard_host hand the same one to every caller.
 */
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "platform/host.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

class StandardHost : public Host {
  public:
    FileRead read_file(const std::string& path, std::size_t max_bytes,
                       std::string& out) const override {
        return read_regular_file(path, max_bytes, out);
    }

    PathKind path_kind(const std::string& path) const override {
        std::error_code ec;
        // symlink_status looks at the link itself, so a link to nothing passes here, matches
        // neither test below and ends as Other.
        if (!fs::exists(fs::symlink_status(path, ec))) return PathKind::Nothing;
        const fs::file_status st = fs::status(path, ec);
        if (fs::is_regular_file(st)) return PathKind::File;
        if (fs::is_directory(st)) return PathKind::Folder;
        return PathKind::Other;
    }

    std::vector<std::string> list_folder(const std::string& path) const override {
        std::vector<std::string> out;
        std::error_code ec;
        // An error ends the loop instead of throwing: a missing folder gives an empty list.
        for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec))
            out.push_back(it->path().filename().string());
        // Directory iteration has no set order.
        std::sort(out.begin(), out.end());
        return out;
    }

    ContentSearch find_content() const override {
        ContentSearch s;
        // Notes the folder before testing it, so `looked` also lists the ones that failed.
        auto take = [&](const std::string& dir) {
            s.looked.push_back(dir);
            if (path_kind(dir + "/project.json") == PathKind::File) s.dir = dir;
            return !s.dir.empty();
        };
        // An unset or empty variable is skipped; one naming a folder without project.json falls
        // through to the source tree.
        if (const char* env = std::getenv("TORNADO_CONTENT"); env && *env && take(env)) return s;
#ifdef TORNADO_SOURCE_DIR
        take(std::string(TORNADO_SOURCE_DIR) + "/content");
#endif
        return s;
    }

    StoreLocation store_location() const override {
        return {"", "this run keeps its preferences in memory"};
    }

    // The steady clock's starting point is arbitrary, so only differences between two readings
    // mean anything.
    double seconds() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }

    std::uint64_t clock_seed() const override {
        return static_cast<std::uint64_t>(
            std::chrono::system_clock::now().time_since_epoch().count());
    }

    // Headless runs open no browser; the engine notes the address.
    bool open_link(const std::string&, std::string&) override {
        return true;
    }
};

}  // namespace

std::shared_ptr<Host> standard_host() {
    static const std::shared_ptr<Host> host = std::make_shared<StandardHost>();
    return host;
}

}  // namespace engine
