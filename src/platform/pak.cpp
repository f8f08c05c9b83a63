/*
 * Indexes a zip archive once, then answers lookups from that index and inflates entries on
 * request. Opening checks each entry name and fills a map of files and a set of folders, which
 * stay unchanged afterwards, so kind and listing queries never touch the zip handle. Reading does
 * touch it, and therefore runs under a mutex. Requested names are normalized before lookup, while
 * stored names must already be in normalized form, so the two compare as plain strings.
 */
#include "platform/pak.h"

#include <zip.h>

#include <algorithm>

namespace engine {

namespace {

// A name as a path takes it: "./" and empty parts dropped, ".." going up;
// false when it would leave the root.
bool clean_name(const std::string& name, std::string& out) {
    // Keeps a stack of parts: "a//b/./c/../d" becomes a, b, d and is joined as "a/b/d". On failure
    // `out` is left as it was.
    std::vector<std::string> parts;
    std::size_t i = 0;
    while (i <= name.size()) {
        std::size_t j = name.find('/', i);
        if (j == std::string::npos) j = name.size();
        std::string part = name.substr(i, j - i);
        if (part == "..") {
            if (parts.empty()) return false;
            parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(std::move(part));
        }
        i = j + 1;
    }
    out.clear();
    for (const std::string& p : parts) out += (out.empty() ? "" : "/") + p;
    return true;
}

// An entry's name as a zip holds it: relative, forward slashes, no empty,
// "." or ".." parts; a folder's entry ends in one slash.
bool plain_entry_name(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos ||
        name.find('\0') != std::string::npos)
        return false;
    // Only one trailing slash is removed, so "a//" leaves "a/", which differs from its cleaned
    // form "a" and is refused.
    const std::string body = name.back() == '/' ? name.substr(0, name.size() - 1) : name;
    std::string cleaned;
    return !body.empty() && clean_name(body, cleaned) && cleaned == body;
}

std::string zip_error_text(int code) {
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    // The text belongs to the error object, so it is copied before zip_error_fini releases it.
    std::string text = zip_error_strerror(&e);
    zip_error_fini(&e);
    return text;
}

}  // namespace

std::unique_ptr<Pak> Pak::open(const std::string& path, std::string& error) {
    if (std::string what = not_a_regular_file(path); !what.empty()) {
        error = path + ": is " + what + ", not a packed content file";
        return nullptr;
    }
    // ZIP_CHECKCONS has libzip make extra consistency checks and refuse the archive if they fail.
    int code = 0;
    ::zip* z = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!z) {
        error = path + ": " +
                (code == ZIP_ER_NOZIP   ? std::string("not a zip file")
                 : code == ZIP_ER_NOENT ? std::string("no such file")
                                        : zip_error_text(code));
        return nullptr;
    }
    std::unique_ptr<Pak> p(new Pak());
    p->path_ = path;
    // From here the Pak owns the handle, so each early return below closes it through the
    // destructor.
    p->zip_ = z;
    p->folders_.insert("");
    const zip_int64_t n = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        const char* raw = zip_get_name(z, index, ZIP_FL_ENC_GUESS);
        // An unreadable name becomes empty, which the check below refuses.
        const std::string name = raw ? raw : "";
        if (!plain_entry_name(name)) {
            error = path + ": entry " + std::to_string(i) + " \"" + name +
                    "\" is not a plain relative name";
            return nullptr;
        }
        const bool folder = name.back() == '/';
        const std::string body = folder ? name.substr(0, name.size() - 1) : name;
        // A folder entry may repeat a folder already implied by earlier files ("scenes/" after
        // "scenes/a.json"). A file may not share its name with a file or a folder.
        if (p->files_.count(body) || (!folder && p->folders_.count(body))) {
            error = path + ": entry " + std::to_string(i) + " \"" + name + "\" is there twice";
            return nullptr;
        }
        // Registers each parent: "a/b/c.json" adds "a" and "a/b". If the file "a" comes later
        // instead, the check above refuses it, so entry order does not matter.
        for (std::size_t s = body.find('/'); s != std::string::npos; s = body.find('/', s + 1)) {
            if (p->files_.count(body.substr(0, s))) {
                error = path + ": entry " + std::to_string(i) + " \"" + name +
                        "\" lies under a file of the same name";
                return nullptr;
            }
            p->folders_.insert(body.substr(0, s));
        }
        if (folder)
            p->folders_.insert(body);
        else
            p->files_.emplace(body, index);
    }
    return p;
}

Pak::~Pak() {
    // Discarding closes the archive without writing anything back.
    if (zip_) zip_discard(zip_);
}

FileRead Pak::read(const std::string& name, std::size_t max_bytes, std::string& out) const {
    FileRead r;
    out.clear();
    std::string key;
    auto it = clean_name(name, key) ? files_.find(key) : files_.end();
    if (it == files_.end()) {
        r.missing = !folders_.count(key);
        r.why = r.missing ? "no such file" : "is a directory, not a regular file";
        return r;
    }
    // Held until return, since the stat, the reads and the error texts all go through the shared
    // handle.
    std::lock_guard<std::mutex> lock(mutex_);
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(zip_, it->second, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) {
        r.why = std::string("unreadable in ") + path_ + ": " + zip_strerror(zip_);
        return r;
    }
    // Checked before the buffer is sized, so the claimed size cannot cause an allocation beyond
    // the caller's limit.
    if (st.size > max_bytes) {
        r.why = "is " + std::to_string(st.size) + " bytes, more than the " +
                std::to_string(max_bytes) + " a file may hold";
        return r;
    }
    zip_file_t* f = zip_fopen_index(zip_, it->second, 0);
    if (!f) {
        r.why = std::string("unreadable in ") + path_ + ": " + zip_strerror(zip_);
        return r;
    }
    // One byte more than the entry claims: a damaged entry that inflates to
    // more is caught here instead of filling memory.
    out.resize(static_cast<std::size_t>(st.size) + 1);
    std::size_t got = 0;
    bool failed = false;
    // A read may deliver less than asked, so it repeats until the end or a full buffer. An entry
    // claiming 10 bytes gets 11 of room, and only a total of exactly 10 is accepted.
    while (got < out.size()) {
        const zip_int64_t k = zip_fread(f, out.data() + got, out.size() - got);
        if (k < 0) {
            failed = true;
            break;
        }
        if (k == 0) break;
        got += static_cast<std::size_t>(k);
    }
    if (failed || got != st.size) {
        // The message is built before zip_fclose, because it reads the error from the open file.
        r.why = std::string("damaged in ") + path_ + ": " +
                (failed ? zip_file_strerror(f) : "its size does not match the entry's");
        zip_fclose(f);
        out.clear();
        return r;
    }
    zip_fclose(f);
    out.resize(got);
    r.ok = true;
    return r;
}

Pak::Kind Pak::kind(const std::string& name) const {
    std::string key;
    if (!clean_name(name, key)) return Kind::Nothing;
    if (files_.count(key)) return Kind::File;
    return folders_.count(key) ? Kind::Folder : Kind::Nothing;
}

std::vector<std::string> Pak::list(const std::string& folder) const {
    std::vector<std::string> names;
    std::string key;
    if (!clean_name(folder, key) || !folders_.count(key)) return names;
    const std::string prefix = key.empty() ? "" : key + "/";
    auto direct = [&](const std::string& full) {
        // For "scenes/", "scenes/a.json" gives "a.json", and "scenes/x/b.json" is dropped because
        // "x" comes from the folder set. The length test keeps the root from listing itself.
        if (full.size() <= prefix.size() || full.compare(0, prefix.size(), prefix) != 0) return;
        const std::string rest = full.substr(prefix.size());
        if (rest.find('/') == std::string::npos) names.push_back(rest);
    };
    for (const auto& [name, index] : files_) direct(name);
    for (const std::string& f : folders_) direct(f);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace engine
