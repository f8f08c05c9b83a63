/*
 * Reads and writes whole files through the system's own calls, reporting failures as text instead
 * of throwing its own errors. Reading opens first and then checks kind and size on the open
 * descriptor, before any memory is set aside for the contents.
 */
#include "platform/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace engine {

namespace {

std::string kind_of(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

}  // namespace

std::string not_a_regular_file(const std::string& path) {
    struct stat st {};
    // A failed stat gives "" as well, so an empty answer does not prove that the file can be read.
    if (::stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return {};
    return kind_of(st.st_mode);
}

FileRead read_regular_file(const std::string& path, std::size_t max_bytes, std::string& out) {
    FileRead r;
    out.clear();
    // O_NONBLOCK: opening a pipe must not wait for a writer.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        r.missing = errno == ENOENT;
        r.why = r.missing ? "no such file" : std::strerror(errno);
        return r;
    }
    struct stat st {};
    // Asked of the descriptor, not the path, so what was checked is what gets read even if the
    // path is replaced meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        r.why = "is " + kind_of(st.st_mode) + ", not a regular file";
        ::close(fd);
        return r;
    }
    if (static_cast<std::uint64_t>(st.st_size) > max_bytes) {
        r.why = "is " + std::to_string(st.st_size) + " bytes, more than the " +
                std::to_string(max_bytes) + " a file may hold";
        ::close(fd);
        return r;
    }
    // The size is fixed here: bytes appended later are not read, which also keeps the result
    // within `max_bytes`.
    out.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    while (got < out.size()) {
        ssize_t n = ::read(fd, out.data() + got, out.size() - got);
        // A signal interrupted the call before it read anything; try again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            r.why = std::strerror(errno);
            ::close(fd);
            out.clear();
            return r;
        }
        if (n == 0) break;  // cut while we read: take what is there
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    out.resize(got);
    r.ok = true;
    return r;
}

bool write_whole_file(const std::string& path, const std::string& bytes, std::string& why) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        why = std::strerror(errno);
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // The flush stands left of `&&` so that it runs even after a short write.
    ok = std::fflush(f) == 0 && ok;
    if (!ok) why = std::strerror(errno);
    // fclose runs in either case, to release the file, but its error is reported only when no
    // earlier one was.
    if (std::fclose(f) != 0 && ok) {
        why = std::strerror(errno);
        ok = false;
    }
    return ok;
}

}  // namespace engine
