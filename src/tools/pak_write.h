// Packing a content folder into one file (platform/pak.h reads it back):
// `tornado pak` and `make pak`.
#pragma once

#include <string>

namespace tools {

// Writes every regular file under `dir` (links followed, hidden names left
// out) into a new pack at `out`, compressed, in sorted order with one fixed
// time stamp, so the same folder always makes the same bytes. Replaces `out`
// only once the whole pack is written. Returns the number of files, or -1
// with `error` set.
long write_pak(const std::string& dir, const std::string& out, std::string& error);

}  // namespace tools
