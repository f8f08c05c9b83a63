// Runs the built `tornado` command with arguments and collects what it prints.
#pragma once

#include <cstdio>
#include <string>

namespace testing_support {

struct CommandResult {
    int status = -1;  // as pclose returns it: 0 for exit code 0
    std::string out;  // standard output (and standard error with " 2>&1" in the arguments)
};

// Runs a shell command line (environment settings before the program, a
// `timeout`, redirections) and collects its standard output.
inline CommandResult run_command(const std::string& cmd) {
    CommandResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    while (fgets(buf, sizeof buf, p)) r.out += buf;
    r.status = pclose(p);
    return r;
}

#ifdef TORNADO_BINARY
inline CommandResult run_tornado(const std::string& args) {
    return run_command(std::string(TORNADO_BINARY) + " " + args);
}
#endif

// "--overlay <source>/tests/content": the test fixtures.
inline std::string fixtures() {
    return std::string("--overlay ") + TORNADO_SOURCE_DIR + "/tests/content";
}

}  // namespace testing_support
