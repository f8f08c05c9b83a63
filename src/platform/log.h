// The program's own lines on standard error, in one format:
//   tornado: warning: no sound device could be opened; sound is off
// Errors always show; --quiet keeps only them, --verbose adds the debug lines
// (where the content and the store were found, the GL context, the sound
// device). A run's results (sim's report, a screenshot's name) go to standard
// output and are no log lines.
#pragma once

#include <string_view>

namespace engine {

enum class LogLevel { Error = 0, Warning = 1, Info = 2, Debug = 3 };

// Lines above `level` are left out (default: Info).
void set_log_level(LogLevel level);
LogLevel log_level();
bool log_shows(LogLevel level);

void log_line(LogLevel level, std::string_view text);
inline void log_error(std::string_view text) {
    log_line(LogLevel::Error, text);
}
inline void log_warning(std::string_view text) {
    log_line(LogLevel::Warning, text);
}
inline void log_info(std::string_view text) {
    log_line(LogLevel::Info, text);
}
inline void log_debug(std::string_view text) {
    log_line(LogLevel::Debug, text);
}

}  // namespace engine
