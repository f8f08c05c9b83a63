// Checks of command-line values the options' own types let through: numbers
// that are not finite, window sizes past what can be drawn, paths that are not
// files. Each returns "" when the value is good, else what is wrong with it
// (the option's name is added by the caller), as CLI11 validators expect.
#pragma once

#include <string>

namespace app_checks {

inline constexpr double kMaxSeconds = 1e6;              // about eleven and a half days of play
inline constexpr int kMinSide = 64, kMaxSide = 8192;    // window or screenshot side, pixels
inline constexpr long long kMaxPixels = 8192LL * 4096;  // the frame buffers stay under ~0.5 GB

std::string seconds(std::string& value);
std::string volume(std::string& value);
std::string frames(std::string& value);  // 1 to 1000000 frames before the screenshot
// "WxH" in digits only; `w`/`h` get the size when it is good.
std::string window_size(const std::string& value, int& w, int& h);
std::string window_size_value(std::string& value);
// A file `tornado sim` can read its scripted input from.
std::string input_file(std::string& value);
// A file the run writes (a screenshot, a recording): a name, in a folder that exists.
std::string output_file(std::string& value);
// A random seed: a whole number from 0 to 2^64-1 in plain digits.
std::string seed(std::string& value);
// A folder that is there (--content, --overlay).
std::string folder(std::string& value);
// --content: a folder, or a file of packed content (`tornado pak`).
std::string content_place(std::string& value);
// The store file of --prefs: ":memory:", or a file name in a folder that is
// there (no folder is made for it).
std::string store_file(std::string& value);
// The tornado's stage of a picture, and the picture's view.
std::string stage(std::string& value);
std::string picture_view(std::string& value);

}  // namespace app_checks
