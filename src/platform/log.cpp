/*
 * Filters log lines by one atomic level that any thread may read or set, then writes those that
 * pass to stderr. A line is built whole after the check, so a hidden one costs only the
 * comparison.
 */
#include "platform/log.h"

#include <atomic>
#include <cstdio>
#include <string>

namespace engine {

namespace {
std::atomic<int> g_level{static_cast<int>(LogLevel::Info)};

const char* level_name(LogLevel level) {
    switch (level) {
        case LogLevel::Error:
            return "error";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Info:
            return "info";
        case LogLevel::Debug:
            return "debug";
    }
    return "info";
}
}  // namespace

void set_log_level(LogLevel level) {
    g_level = static_cast<int>(level);
}

LogLevel log_level() {
    return static_cast<LogLevel>(g_level.load());
}

bool log_shows(LogLevel level) {
    // Lower numbers are more severe: at Warning (1), Error (0) and Warning pass while Info (2)
    // does not.
    return static_cast<int>(level) <= g_level.load();
}

void log_line(LogLevel level, std::string_view text) {
    if (!log_shows(level)) return;
    // One write per line, so lines from the drawing threads do not interleave.
    std::string line = "tornado: ";
    line += level_name(level);
    line += ": ";
    line += text;
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace engine
