/*
 * Gathers the names of the files to pack, sorts them, then hands them one by one to libzip, which
 * reads and compresses the contents when the archive is closed. Problems with the folder are found
 * before the archive is opened, so they leave `out` alone. Later failures drop the open archive
 * with zip_discard, and each failure puts its reason in `error` and returns -1.
 */
#include "tools/pak_write.h"

#include <zip.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace tools {

namespace {

namespace fs = std::filesystem;

std::string zip_error_text(int code) {
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    // Copied before zip_error_fini, which frees the text that zip_error_strerror may point to.
    std::string text = zip_error_strerror(&e);
    zip_error_fini(&e);
    return text;
}

}  // namespace

long write_pak(const std::string& dir, const std::string& out, std::string& error) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        error = dir + ": not a folder";
        return -1;
    }
    std::vector<std::string> names;
    const auto options = fs::directory_options::follow_directory_symlink;
    for (auto it = fs::recursive_directory_iterator(dir, options, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const std::string leaf = it->path().filename().string();
        if (!leaf.empty() && leaf.front() == '.') {
            // A hidden folder is not entered, so .git/config stays out although "config" itself
            // has no leading dot.
            if (it->is_directory(ec)) it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file(ec))
            names.push_back(fs::relative(it->path(), dir, ec).generic_string());
    }
    if (ec) {
        error = dir + ": " + ec.message();
        return -1;
    }
    std::sort(names.begin(), names.end());
    if (names.empty()) {
        error = dir + ": holds no files to pack";
        return -1;
    }

    int code = 0;
    ::zip* z = zip_open(out.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!z) {
        error = out + ": " + zip_error_text(code);
        return -1;
    }
    // 2020-01-01 12:00 UTC: every entry the same time, whenever it was made.
    const time_t stamp = 1577880000;
    for (const std::string& name : names) {
        const std::string file = (fs::path(dir) / name).string();
        zip_source_t* src = zip_source_file(z, file.c_str(), 0, -1);
        zip_int64_t index = src ? zip_file_add(z, name.c_str(), src, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            // zip_file_add takes over the source when it succeeds; after a failure it is still
            // ours to free.
            if (src) zip_source_free(src);
            error = out + ": cannot add " + file + ": " + zip_strerror(z);
            zip_discard(z);
            return -1;
        }
        zip_file_set_mtime(z, static_cast<zip_uint64_t>(index), stamp, 0);
        zip_set_file_compression(z, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 9);
    }
    // The contents are read here, so a read error can first show now. A failed close leaves the
    // archive open, hence the discard.
    if (zip_close(z) != 0) {
        error = out + ": " + zip_strerror(z);
        zip_discard(z);
        return -1;
    }
    return static_cast<long>(names.size());
}

}  // namespace tools
