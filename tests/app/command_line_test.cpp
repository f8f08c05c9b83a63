// The tornado command turns down values it cannot use before anything runs:
// one line naming the option and the value, exit code 2, and no run that
// would go on for ever or draw a frame too big to hold.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/run_tornado.h"

namespace {

namespace fs = std::filesystem;

// Runs the command with a time limit, so a value that slips through and
// starts an endless run fails the test instead of hanging it.
testing_support::CommandResult run(const std::string& args) {
    // The display variables are removed so that a `play` whose options are accepted stops at the
    // display check, wherever the tests run. Standard error is merged into the output, so the
    // tests see both streams as one text. When the limit is hit, timeout exits with 124, a code no
    // test here expects.
    return testing_support::run_command(
        "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 60 " +
        std::string(TORNADO_BINARY) + " " + args + " 2>&1");
}

// A run that did not exit normally gives -1, which matches none of the expected codes.
int exit_code(const testing_support::CommandResult& r) {
    return WIFEXITED(r.status) ? WEXITSTATUS(r.status) : -1;
}

// Folders, pipes and files the cases point at, made once per test process.
fs::path scratch() {
    // The process id keeps test processes running side by side out of each other's folders, and
    // remove_all clears what an earlier process with the same id left behind.
    static const fs::path dir = [] {
        fs::path d =
            fs::path(testing::TempDir()) / ("tornado_command_line_" + std::to_string(getpid()));
        fs::remove_all(d);
        fs::create_directories(d / "a_folder");
        // Nothing ever writes to this pipe, so a command that simply opened it for reading would
        // block until the time limit.
        mkfifo((d / "a_pipe").c_str(), 0600);
        return d;
    }();
    return dir;
}

// "DIR" in a case stands for the scratch folder.
std::string in_scratch(std::string text) {
    // Each search starts again from the front, so the scratch path must not itself contain "DIR",
    // or the loop would not end.
    for (std::size_t at; (at = text.find("DIR")) != std::string::npos;)
        text.replace(at, 3, scratch().string());
    return text;
}

// One refused command line and the two pieces of text its message must hold. `name` also becomes
// the test's name, so it must be unique and made of letters, digits and underscores.
struct BadValue {
    const char* name;
    std::string args;    // after the sub-command
    std::string option;  // named in the message
    std::string value;   // quoted in the message
};

// Paths keep the "DIR" placeholder until a test runs, so building this table does not create the
// scratch folder. Path values carry just the closing quote, so they match the end of the quoted
// path. Several numbers sit just past a limit: 18446744073709551616 is 2^64, one more than 64 bits
// hold, and 1e400 is beyond the largest double, about 1.8e308. For prefs_no_folder the expected
// value is the missing folder, not the file in it.
std::vector<BadValue> bad_values() {
    const std::string d = "DIR";
    return {
        {"seconds_nan", "sim LEVEL1 --seconds nan", "--seconds", "\"nan\""},
        {"seconds_inf", "sim LEVEL1 --seconds inf", "--seconds", "\"inf\""},
        {"seconds_negative", "sim LEVEL1 --seconds -2", "--seconds", "\"-2\""},
        {"seconds_past_a_double", "sim LEVEL1 --seconds 1e400", "--seconds", "\"1e400\""},
        {"seconds_words", "sim LEVEL1 --seconds ten", "--seconds", "\"ten\""},
        {"input_folder", "sim LEVEL1 --input " + d + "/a_folder", "--input", d + "/a_folder\""},
        {"input_pipe", "sim LEVEL1 --input " + d + "/a_pipe", "--input", d + "/a_pipe\""},
        {"input_missing", "sim LEVEL1 --input " + d + "/missing.txt", "--input",
         d + "/missing.txt\""},
        {"screenshot_empty", "play --screenshot ''", "--screenshot", "\"\""},
        {"screenshot_folder", "play --screenshot " + d, "--screenshot", d + "\""},
        {"screenshot_no_folder", "play --screenshot " + d + "/none/shot.png", "--screenshot",
         d + "/none/shot.png\""},
        {"size_junk", "play --size 1280x720junk", "--size", "\"1280x720junk\""},
        {"size_huge", "play --size 16384x16384", "--size", "\"16384x16384\""},
        {"size_past_the_pixel_budget", "play --size 8192x8192", "--size", "\"8192x8192\""},
        {"size_tiny", "play --size 8x8", "--size", "\"8x8\""},
        {"size_signed", "play --size +640x-480", "--size", "\"+640x-480\""},
        {"size_one_side", "play --size 1280", "--size", "\"1280\""},
        {"frames_zero", "play --screenshot " + d + "/s.png --frames 0", "--frames", "\"0\""},
        {"volume_nan", "play --volume nan", "--volume", "\"nan\""},
        {"volume_loud", "play --volume 2", "--volume", "\"2\""},
        {"seed_empty", "sim LEVEL1 --seed ''", "--seed", "\"\""},
        {"seed_negative", "sim LEVEL1 --seed -1", "--seed", "\"-1\""},
        {"seed_past_64_bits", "sim LEVEL1 --seed 18446744073709551616", "--seed",
         "\"18446744073709551616\""},
        {"seed_plus", "play --seed +5", "--seed", "\"+5\""},
        {"overlay_missing", "sim LEVEL1 --overlay " + d + "/none", "--overlay", d + "/none\""},
        {"overlay_file", "sim LEVEL1 --overlay " + d + "/a_pipe", "--overlay", d + "/a_pipe\""},
        {"overlay_device", "play --overlay /dev/zero", "--overlay", "\"/dev/zero\""},
        {"content_missing", "lint --content " + d + "/none", "--content", d + "/none\""},
        {"content_device", "sim LEVEL1 --content /dev/zero", "--content", "\"/dev/zero\""},
        {"prefs_empty", "play --prefs ''", "--prefs", "\"\""},
        {"prefs_no_folder", "sim LEVEL1 --prefs " + d + "/none/prefs.db", "--prefs", d + "/none\""},
        {"prefs_folder", "play --prefs " + d + "/a_folder", "--prefs", d + "/a_folder\""},
        {"stage", "picture LEVEL1 --out " + d + "/p.png --stage EF9", "--stage", "\"EF9\""},
        {"view", "picture LEVEL1 --out " + d + "/p.png --view upside", "--view", "\"upside\""},
        {"watch_no_object", "sim LEVEL1 --seconds 0 --watch Nobody", "--watch \"Nobody\"",
         "\"Nobody\""},
        {"watch_no_field", "sim LEVEL1 --watch Tornado:RigidBody.colour",
         "--watch \"Tornado:RigidBody.colour\"", "\"colour\""},
        {"play_by_default", "LEVEL1 --frames 0", "--frames", "\"0\""},
    };
}

class CommandLine : public testing::TestWithParam<BadValue> {};

// The option is looked for with ": " after it. For watch_no_field that is the whole request, as
// Watcher::add writes it: --watch "Tornado:RigidBody.colour": RigidBody has no field "colour". The
// quoted "colour" shows that the type was found and the field was not. Since both streams are
// merged, the single newline also means nothing else was printed.
TEST_P(CommandLine, BadValueIsOneLineNamingOptionAndValueAndExits2) {
    const BadValue& c = GetParam();
    auto r = run(in_scratch(c.args));
    EXPECT_EQ(exit_code(r), 2) << r.out;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
    EXPECT_NE(r.out.find(c.option + ": "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(in_scratch(c.value)), std::string::npos) << r.out;
}

INSTANTIATE_TEST_SUITE_P(BadValues, CommandLine, testing::ValuesIn(bad_values()),
                         [](const testing::TestParamInfo<BadValue>& i) {
                             return std::string(i.param.name);
                         });

// Expects exit code 1, not 2: the option is usable here, and it is the content behind it that is
// broken.
TEST(CommandLineGood, ErrorsNameTheContentFolderGiven) {
    const fs::path dir = scratch() / "own_folder";
    fs::create_directories(dir / "scenes");
    std::ofstream(dir / "project.json") << "{}";
    // The name is a number where text is expected, so the message must point at /objects/0/name in
    // this very file.
    std::ofstream(dir / "scenes/Broken.json") << R"({"objects": [{"name": 5}]})";
    for (const std::string cmd : {"sim Broken --seconds 0 --content ", "lint --content "}) {
        auto r = run(cmd + dir.string());
        EXPECT_EQ(exit_code(r), 1) << cmd << "\n" << r.out;
        EXPECT_NE(r.out.find((dir / "scenes/Broken.json:/objects/0/name").string()),
                  std::string::npos)
            << cmd << "\n"
            << r.out;
        // The folder given is own_folder, so "content/scenes" in the output would mean that the
        // message named another folder.
        EXPECT_EQ(r.out.find("content/scenes"), std::string::npos) << cmd << "\n" << r.out;
    }
}

// The accepting side of the table above: 8192x4096 passes where 8192x8192 is refused, 64x64 where
// 8x8 is, and seed 18446744073709551615 where one more is not. The last two cases have no
// sub-command and must still be treated as `play`.
TEST(CommandLineGood, TheLargestAllowedValuesPassTheChecks) {
    // These get as far as the display check (no display here), so they were accepted.
    for (const std::string& args : std::vector<std::string>{
             "play --size 8192x4096 --volume 1", "play --size 64x64 --volume 0",
             "play --screenshot " + (scratch() / "s.png").string() + " --frames 1000000",
             "LEVEL1 --frames 5 --seed 18446744073709551615", "--frames 5"}) {
        auto r = run(args);
        // Code 4 sets a missing display apart from a refused value (2) and broken content (1).
        EXPECT_EQ(exit_code(r), 4) << args << "\n" << r.out;
        EXPECT_TRUE(r.out.find("no display") != std::string::npos ||
                    r.out.find("no window") != std::string::npos)
            << args << "\n"
            << r.out;
    }
    // `sim` needs no display, so this run goes through to exit code 0. It also shows that zero
    // seconds is accepted, while -2 is refused, and that an existing folder works as an overlay.
    auto r = run("sim test_sim_basic --seconds 0 --overlay " + std::string(TORNADO_SOURCE_DIR) +
                 "/tests/content");
    EXPECT_EQ(exit_code(r), 0) << r.out;
}

}  // namespace
