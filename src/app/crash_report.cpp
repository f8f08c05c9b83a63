#include "app/crash_report.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace {

// Filled before anything can crash: the handler only copies and writes.
char g_folder[4096];
char g_path[4096 + 64];

// $XDG_STATE_HOME/tornado, else $HOME/.local/state/tornado, else the
// system's temporary folder (absolute paths only, as the XDG rules say).
std::string state_folder() {
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state && state[0] == '/') return std::string(state) + "/tornado";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.local/state/tornado";
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp && tmp[0] == '/' ? tmp : "/tmp");
}

void put(int fd, const char* text) {
    ssize_t ignored = ::write(fd, text, std::strlen(text));
    (void)ignored;
}

// Makes each folder on the way (mkdir is safe in a signal handler).
void make_folders(char* path) {
    for (char* p = path + 1; *p; ++p)
        if (*p == '/') {
            *p = '\0';
            ::mkdir(path, 0700);
            *p = '/';
        }
    ::mkdir(path, 0700);
}

void append_number(char* out, unsigned long n) {
    char digits[24];
    int i = 0;
    do digits[i++] = static_cast<char>('0' + n % 10);
    while ((n /= 10) && i < 23);
    char* end = out + std::strlen(out);
    while (i) *end++ = digits[--i];
    *end = '\0';
}

void on_crash(int sig) {
    make_folders(g_folder);
    std::strcpy(g_path, g_folder);
    std::strcat(g_path, "/crash-");
    append_number(g_path, static_cast<unsigned long>(::time(nullptr)));
    std::strcat(g_path, "-");
    append_number(g_path, static_cast<unsigned long>(::getpid()));
    std::strcat(g_path, ".txt");
    const int fd = ::open(g_path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const char* name = sigdescr_np(sig);
    if (fd >= 0) {
        put(fd, "tornado crashed: ");
        put(fd, name ? name : "a fatal signal");
        put(fd, "\nversion: ");
#ifdef TORNADO_VERSION
        put(fd, TORNADO_VERSION);
#endif
        put(fd, "\ncall stack:\n");
        void* frames[64];
        const int n = ::backtrace(frames, 64);
        ::backtrace_symbols_fd(frames, n, fd);
        ::close(fd);
        put(2, "tornado: error: the game crashed (");
        put(2, name ? name : "a fatal signal");
        put(2, "); its report is in ");
        put(2, g_path);
        put(2, "\n");
    } else {
        put(2, "tornado: error: the game crashed (");
        put(2, name ? name : "a fatal signal");
        put(2, "); no report could be written to ");
        put(2, g_folder);
        put(2, "\n");
    }
    // The default action ends the process as the signal would have (and
    // leaves a core dump where the system keeps them).
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

}  // namespace

void install_crash_report() {
    const std::string folder = state_folder();
    if (folder.size() >= sizeof g_folder) return;
    std::strcpy(g_folder, folder.c_str());
    // The first call loads what backtrace needs, which a handler must not.
    void* warm[1];
    ::backtrace(warm, 1);
    struct sigaction sa {};
    sa.sa_handler = on_crash;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESETHAND;
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizers report bad memory themselves, with more to say.
    for (int sig : {SIGILL, SIGABRT}) ::sigaction(sig, &sa, nullptr);
#else
    for (int sig : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT}) ::sigaction(sig, &sa, nullptr);
#endif
}
