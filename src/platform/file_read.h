// Reading files the player or a modder may have put anything at: only a
// regular file (links followed) of a bounded size is read, so a folder, a pipe
// that never ends or a device is turned down with a reason instead of hanging
// or filling memory.
#pragma once

#include <cstddef>
#include <string>

namespace engine {

// What stands at `path` when it is not a regular file: "a directory", "a named
// pipe", "a character device", ...; "" for a regular file or nothing at all.
std::string not_a_regular_file(const std::string& path);

struct FileRead {
    bool ok = false;
    bool missing = false;  // nothing at the path
    std::string why;       // when not ok: what went wrong, without the path
};

// Reads a whole regular file of at most `max_bytes` into `out`.
FileRead read_regular_file(const std::string& path, std::size_t max_bytes, std::string& out);

// Writes `bytes` as the whole file at `path` (made or emptied), checking the
// write, the flush and the close, so a full disk or a device that refuses
// writes is a failure with `why` ("No space left on device").
bool write_whole_file(const std::string& path, const std::string& bytes, std::string& why);

}  // namespace engine
