// What the game needs from the system it runs on: reading and listing its
// content, where the preference store lives, a clock, and opening a web page.
// The desktop build answers with SDL and the XDG rules (sdl/desktop_host.h),
// a phone build from its packed assets and the system's own folders; headless
// runs, tests and tools use the standard library (standard_host below).
// Nothing else in the core asks the system for these things.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/file_read.h"

namespace engine {

// What stands at a path, links followed; a link to nothing is Other.
enum class PathKind { Nothing, File, Folder, Other };

// Where the game's own content was looked for.
struct ContentSearch {
    std::string dir;                  // the folder found; "" when none holds project.json
    std::vector<std::string> looked;  // every folder tried, in order
};

// Where the preference store is kept.
struct StoreLocation {
    std::string path;     // the store file, its folder made; "" to keep preferences in memory
    std::string warning;  // when `path` is "": why, to be told once
};

class Host {
  public:
    virtual ~Host() = default;

    // Content reads: a whole regular file of at most `max_bytes` (a folder, a
    // pipe or a device is turned down with a reason), what stands at a path,
    // and the names (not paths) in a folder in sorted order, empty when the
    // folder is not there.
    virtual FileRead read_file(const std::string& path, std::size_t max_bytes,
                               std::string& out) const = 0;
    virtual PathKind path_kind(const std::string& path) const = 0;
    virtual std::vector<std::string> list_folder(const std::string& path) const = 0;

    // The game's own content folder.
    virtual ContentSearch find_content() const = 0;
    // The preference store's file when no --prefs names one.
    virtual StoreLocation store_location() const = 0;

    // Seconds on a clock that only goes forward (frame times), and a number
    // that differs from run to run (the random seed when none is given).
    virtual double seconds() const = 0;
    virtual std::uint64_t clock_seed() const = 0;

    // Opens an http or https address in the player's browser; false with
    // `why` when it could not be handed over. Returns at once.
    virtual bool open_link(const std::string& url, std::string& why) = 0;
};

// The standard library's host, for headless runs, tests and tools: content
// from $TORNADO_CONTENT or the source tree the build was made from, the store
// in memory, and links noted but never opened.
std::shared_ptr<Host> standard_host();

}  // namespace engine
