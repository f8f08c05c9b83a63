// Content packed into one file, as a phone carries its assets: a zip whose
// entries are named as the files are under the content folder
// ("project.json", "scenes/LEVEL1.json"). Folders are what the names imply
// (a zip need not hold entries for them). Read through libzip;
// tools/pak_write.h writes one from a folder (`tornado pak`, `make pak`).
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/file_read.h"

struct zip;

namespace engine {

class Pak {
  public:
    enum class Kind { Nothing, File, Folder };

    // Null with `error` set ("game.pak: not a zip file", "game.pak: entry 3
    // \"../x\" is not a plain relative name") when the file cannot be used.
    static std::unique_ptr<Pak> open(const std::string& path, std::string& error);
    ~Pak();
    Pak(const Pak&) = delete;
    Pak& operator=(const Pak&) = delete;

    // `name` is relative to the pack's root ("scenes/LEVEL1.json"; "" or "."
    // is the root); "./", doubled and trailing slashes are taken as a path
    // takes them, and a name that leaves the root finds nothing.
    FileRead read(const std::string& name, std::size_t max_bytes, std::string& out) const;
    Kind kind(const std::string& name) const;
    // The names (not paths) directly in a folder, sorted; empty for no folder.
    std::vector<std::string> list(const std::string& folder) const;

    const std::string& path() const { return path_; }
    std::size_t file_count() const { return files_.size(); }

  private:
    Pak() = default;
    std::string path_;
    ::zip* zip_ = nullptr;
    std::map<std::string, std::uint64_t> files_;  // entry name -> index
    std::set<std::string> folders_;               // "" and every folder a name implies
    mutable std::mutex mutex_;                    // libzip handles are not shared between threads
};

}  // namespace engine
