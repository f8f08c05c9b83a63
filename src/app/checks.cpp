/*
 * Tests command-line values before a run starts and words the complaint for a bad one. The numeric
 * checks parse the whole text and then compare it with inclusive limits, while the path checks ask
 * the file system what is there now and create nothing. The value comes in by non-const reference
 * because CLI11 validators have that shape, but no check here changes it. Each check stops at the
 * first problem it finds.
 */
#include "app/checks.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>

namespace app_checks {

namespace fs = std::filesystem;

namespace {

std::string in_quotes(const std::string& v) {
    return "\"" + v + "\"";
}

// The whole text as a finite number; no leading '+', spaces or trailing bytes.
bool parse_number(const std::string& text, double& out) {
    const char* end = text.data() + text.size();
    auto r = std::from_chars(text.data(), end, out);
    // from_chars reads "inf" and "nan" as valid doubles, so isfinite has to refuse them. Comparing
    // `ptr` with the end refuses text such as "12s", where only the front is a number.
    return r.ec == std::errc() && r.ptr == end && std::isfinite(out);
}

bool parse_side(const std::string& text, long long& out) {
    // Six characters are enough for any allowed side, and the cap keeps the parsed values small. A
    // minus sign still parses here; window_size refuses the result as below kMinSide.
    if (text.empty() || text.size() > 6) return false;
    const char* end = text.data() + text.size();
    auto r = std::from_chars(text.data(), end, out);
    return r.ec == std::errc() && r.ptr == end;
}

}  // namespace

std::string seconds(std::string& value) {
    double s = 0;
    if (!parse_number(value, s) || s < 0 || s > kMaxSeconds)
        return "expected a number of seconds from 0 to " +
               std::to_string(static_cast<long long>(kMaxSeconds)) + ", got " + in_quotes(value);
    return {};
}

std::string volume(std::string& value) {
    double v = 0;
    if (!parse_number(value, v) || v < 0 || v > 1)
        return "expected a volume from 0 to 1, got " + in_quotes(value);
    return {};
}

std::string frames(std::string& value) {
    long long n = 0;
    const char* end = value.data() + value.size();
    auto r = std::from_chars(value.data(), end, n);
    // The sign is parsed too, so "-5" is read as a number and then refused by the lower limit.
    if (r.ec != std::errc() || r.ptr != end || n < 1 || n > 1000000)
        return "expected a whole number of frames from 1 to 1000000, got " + in_quotes(value);
    return {};
}

std::string window_size(const std::string& value, int& w, int& h) {
    const std::string expected = "expected WxH such as 1280x720, each side from " +
                                 std::to_string(kMinSide) + " to " + std::to_string(kMaxSide) +
                                 " pixels and at most " + std::to_string(kMaxPixels) +
                                 " pixels in all, got " + in_quotes(value);
    std::size_t x = value.find('x');
    long long ww = 0, hh = 0;
    // The test for a missing 'x' must come first, because the substr calls rely on a real
    // position. The split is at the first 'x', so "1280x720x2" fails on its second half, "720x2".
    // Both sides can be within limits and still be too large together: 8192x4096 is exactly the
    // pixel limit, and 8192x8192 is twice that.
    if (x == std::string::npos || !parse_side(value.substr(0, x), ww) ||
        !parse_side(value.substr(x + 1), hh) || ww < kMinSide || hh < kMinSide || ww > kMaxSide ||
        hh > kMaxSide || ww * hh > kMaxPixels)
        return expected;
    // Written only on success, so a refused size leaves the caller's width and height as they
    // were.
    w = static_cast<int>(ww), h = static_cast<int>(hh);
    return {};
}

std::string window_size_value(std::string& value) {
    int w = 0, h = 0;
    // The parsed size is dropped; this form exists to fit the one-argument shape of the other
    // checks.
    return window_size(value, w, h);
}

std::string input_file(std::string& value) {
    std::error_code ec;
    fs::file_status st = fs::status(value, ec);
    if (value.empty() || !fs::exists(st)) return "no input file " + in_quotes(value);
    if (!fs::is_regular_file(st)) return in_quotes(value) + " is not a regular file";
    // Opening the file is the test that it can be read; the stream closes again on return.
    std::ifstream in(value, std::ios::binary);
    if (!in) return "cannot read " + in_quotes(value);
    return {};
}

std::string output_file(std::string& value) {
    if (value.empty()) return "expected a file name, got \"\"";
    std::error_code ec;
    fs::path p(value);
    // A name ending in a slash, such as "shots/", has an empty filename and is refused even when
    // no such folder exists.
    if (fs::is_directory(p, ec) || p.filename().empty())
        return in_quotes(value) + " is a folder, not a file name";
    // A bare name such as "shot.png" has no parent path and means the current folder, so there is
    // nothing to look up.
    fs::path folder = p.parent_path();
    if (!folder.empty() && !fs::is_directory(folder, ec))
        return "no folder " + in_quotes(folder.string()) + " to save " + in_quotes(value) + " in";
    return {};
}

std::string seed(std::string& value) {
    std::uint64_t n = 0;
    const char* end = value.data() + value.size();
    auto r = std::from_chars(value.data(), end, n);
    const bool digits =
        !value.empty() && value.find_first_not_of("0123456789") == std::string::npos;
    // The digits alone are not enough: 18446744073709551616 passes that test but is one past the
    // largest 64-bit value, which from_chars reports through `ec`.
    if (!digits || r.ec != std::errc() || r.ptr != end)
        return "expected a whole number from 0 to 18446744073709551615, got " + in_quotes(value);
    return {};
}

std::string folder(std::string& value) {
    std::error_code ec;
    if (value.empty()) return "expected a folder, got \"\"";
    fs::file_status st = fs::status(value, ec);
    if (!fs::exists(st)) return "no folder " + in_quotes(value);
    if (!fs::is_directory(st)) return in_quotes(value) + " is not a folder";
    return {};
}

std::string content_place(std::string& value) {
    std::error_code ec;
    if (value.empty()) return "expected a folder or a packed content file, got \"\"";
    fs::file_status st = fs::status(value, ec);
    if (!fs::exists(st)) return "no folder or packed content file " + in_quotes(value);
    // status follows symbolic links, so a link to a folder or file is accepted, while a device or
    // socket is not.
    if (!fs::is_directory(st) && !fs::is_regular_file(st))
        return in_quotes(value) + " is neither a folder nor a packed content file";
    return {};
}

std::string store_file(std::string& value) {
    // Accepted before the path checks, since this value is not a file name.
    if (value == ":memory:") return {};
    if (value.empty()) return "expected a store file or \":memory:\", got \"\"";
    std::error_code ec;
    fs::path p(value);
    if (fs::is_directory(p, ec) || p.filename().empty())
        return in_quotes(value) + " is a folder, not a store file";
    fs::path dir = p.parent_path();
    if (!dir.empty() && !fs::is_directory(dir, ec))
        return "no folder " + in_quotes(dir.string()) + " to keep the store " + in_quotes(value) +
               " in";
    return {};
}

namespace {
// Matching is exact, including case. The list grows as names are passed over, so it is complete
// just when the message needs it.
std::string one_of(const std::string& value, std::initializer_list<const char*> names) {
    std::string list;
    for (const char* n : names) {
        if (value == n) return {};
        list += (list.empty() ? "" : ", ") + std::string(n);
    }
    return "expected one of " + list + ", got " + in_quotes(value);
}
}  // namespace

// A stage may end in ":bare": that stage's view without its funnel drawn,
// for the screenshot tests to compare with.
std::string stage(std::string& value) {
    static const std::string kBare = ":bare";
    // The size test comes first so that the subtraction cannot wrap, and it also sends a lone
    // ":bare" to the final check.
    if (value.size() > kBare.size() &&
        value.compare(value.size() - kBare.size(), kBare.size(), kBare) == 0) {
        std::string base = value.substr(0, value.size() - kBare.size());
        // "EF3:bare" passes with base "EF3". "none:bare" falls through to the last line, which
        // refuses it and quotes the whole value.
        if (base != "none" && one_of(base, {"EF2", "EF3", "EF4", "EF5"}).empty()) return {};
    }
    return one_of(value, {"EF2", "EF3", "EF4", "EF5", "none"});
}

std::string picture_view(std::string& value) {
    return one_of(value, {"play", "top", "overview", "side"});
}

}  // namespace app_checks
