// The tornado executable: play in a window, run a scene headless, check content.
#include <CLI/CLI.hpp>
#include <cstring>

#include "app/checks.h"
#include "app/commands.h"
#include "app/crash_report.h"
#include "platform/log.h"

#ifndef TORNADO_VERSION
// Used when the build does not define the version itself.
#define TORNADO_VERSION "unknown"
#endif

namespace {

// Wraps a plain check function as a CLI11 validator. The function returns an empty string to
// accept a value or the error text to reject it, and it gets the value by reference, so it can
// also rewrite it. The second argument is the description shown in the help.
CLI::Validator check(std::string (*f)(std::string&), const char* what) {
    return CLI::Validator(f, what);
}

// `tornado LEVEL1 --frames 5` plays as `tornado play LEVEL1 --frames 5` does:
// without a sub-command the arguments are play's. The program's own flags may
// come first.
std::vector<std::string> with_play_by_default(int argc, char** argv,
                                              const std::vector<std::string>& subcommands) {
    // Starts after argv[0], as the program's name is not an argument to parse.
    std::vector<std::string> args(argv + 1, argv + argc);
    std::size_t first = 0;
    // Steps over leading program flags so that the word after them decides: `-v LEVEL1` becomes
    // `-v play LEVEL1`. Only these exact spellings count. Another program flag meant to come
    // before a sub-command has to be added here, or `play` would be put in front of it.
    while (first < args.size() && (args[first] == "--verbose" || args[first] == "-v" ||
                                   args[first] == "--quiet" || args[first] == "-q"))
        ++first;
    // With no arguments, or flags alone, nothing is inserted; main then finds no sub-command and
    // ends in run_play with the default options.
    if (first == args.size()) return args;
    const std::string& a = args[first];
    // Left alone so that they reach the program itself; behind an inserted `play`, --help would
    // show play's help instead.
    if (a == "--help" || a == "-h" || a == "--version") return args;
    // A sub-command's name wins over a scene of the same name; such a scene can still be played by
    // writing `play` in front of it.
    if (std::find(subcommands.begin(), subcommands.end(), a) != subcommands.end()) return args;
    // Inserting can move the vector's storage, so the reference `a` must not be used after this.
    args.insert(args.begin() + static_cast<std::ptrdiff_t>(first), "play");
    return args;
}

}  // namespace

// Declares each sub-command with its options bound to local structs, parses the command line into
// them, then hands the chosen command's struct to its run function, whose result is the exit code.
// CLI11 keeps references to these locals and writes to them during the parse, so they have to stay
// in scope until it is done.
int main(int argc, char** argv) {
    // Comes first so that a crash while the options are set up or parsed is reported too.
    install_crash_report();
    CLI::App app{
        "Tornado: steer a tornado across farmland, towns and coasts and wreck what stands in its "
        "way.",
        "tornado"};
    app.footer(
        "Without a sub-command the arguments are play's: `tornado LEVEL1 --frames 5` plays LEVEL1 "
        "for 5 frames.\nExit codes: 0 done, 1 content errors, 2 a bad command line, 3 the game's "
        "content missing, 4 no window, 5 a file that could not be written.");
    // None is allowed because a bare `tornado` plays; two are refused, so at most one of the
    // command tests at the end can hold.
    app.require_subcommand(0, 1);
    app.set_version_flag("--version", std::string("tornado ") + TORNADO_VERSION,
                         "Print the version and exit");
    bool verbose = false, quiet = false;
    app.add_flag("-v,--verbose", verbose, "Also print debug lines (content, store, GL, sound)");
    app.add_flag("-q,--quiet", quiet, "Print errors only");
    // Lets a sub-command pass options it does not know up to the program, so `tornado sim LEVEL1
    // -v` works as well as `tornado -v sim LEVEL1`. Sub-commands inherit this setting when they
    // are created, so it has to come before the first add_subcommand.
    app.fallthrough();

    PlayOptions play;
    auto* play_cmd = app.add_subcommand("play", "Play in a window (the default)");
    play_cmd->add_option("scene", play.scene, "Scene to start in (default: the menu)");
    // The callback notes that a seed was given, as no seed value could stand for "not given".
    // Without it, run_play takes a seed from the host's clock.
    play_cmd->add_option("--seed", play.seed, "Random seed")
        ->check(check(app_checks::seed, "N"))
        ->each([&](const std::string&) { play.seed_set = true; });
    play_cmd
        ->add_option("--prefs", play.prefs,
                     "Preference store file (\":memory:\" for none; default: "
                     "$XDG_DATA_HOME/tornado/prefs.db)")
        ->check(check(app_checks::store_file, "FILE"));
    play_cmd->add_option("--content", play.content, "Content folder or packed file")
        ->check(check(app_checks::content_place, "DIR|FILE"));
    play_cmd
        ->add_option("--overlay", play.overlays,
                     "More folders of scenes/ and templates/ (test fixtures)")
        ->check(check(app_checks::folder, "DIR"));
    play_cmd
        ->add_option("--screenshot", play.screenshot, "Render --frames frames, save a PNG and exit")
        ->check(check(app_checks::output_file, "FILE"));
    // The option's pointer is kept so that its count can tell, after the parse, a given value from
    // the default.
    auto* frames = play_cmd
                       ->add_option("--frames", play.frames,
                                    "Frames to render before the screenshot; without one, frames "
                                    "to play before exiting")
                       ->check(check(app_checks::frames, "N"));
    // Kept as text here: the validator only checks its form, and the width and height are filled
    // in after the parse, just before run_play.
    std::string size;
    play_cmd->add_option("--size", size, "Window size WxH, e.g. 1280x720")
        ->check(check(app_checks::window_size_value, "WxH"));
    auto* fullscreen =
        play_cmd->add_flag("--fullscreen", play.fullscreen, "Start in fullscreen (F11 toggles)");
    auto* volume = play_cmd
                       ->add_option("--volume", play.volume,
                                    "Sound volume from 0 to 1 (default: the stored setting)")
                       ->check(check(app_checks::volume, "0..1"));
    // The match is exact, so `High` is refused. When the option is absent the string stays empty,
    // which run_play takes as leaving the stored setting alone.
    play_cmd
        ->add_option("--quality", play.quality,
                     "Render quality: low, medium or high (default: the stored setting)")
        ->check(CLI::IsMember({"low", "medium", "high"}));
    play_cmd
        ->add_option("--gl", play.gl,
                     "OpenGL to draw with: desktop (3.3 core) or es (ES 3.0, as a phone; default: "
                     "the stored setting)")
        ->check(CLI::IsMember({"desktop", "es"}));
    play_cmd->add_option("--font", play.fonts,
                         "A font file for the HUD, tried before the project's list (repeatable)");
    play_cmd->add_flag("--edit", play.edit, "Start in the level editor (F2 toggles it in a level)");
    // The parser accepts this together with --input; run_play refuses the pair, and also refuses
    // the autopilot when the scene is not a level.
    play_cmd->add_flag("--autopilot", play.autopilot,
                       "Demo mode: the autopilot plays the level while you watch");
    play_cmd
        ->add_option("--input", play.input_file,
                     "Play a scripted input file (the format of sim --input)")
        ->check(check(app_checks::input_file, "FILE"));
    play_cmd
        ->add_option("--record", play.record_file,
                     "Record the game's input into a script that sim --input replays")
        ->check(check(app_checks::output_file, "FILE"));

    SimOptions sim;
    auto* sim_cmd = app.add_subcommand(
        "sim", "Run a scene headless at a fixed frame time and report what happened");
    // Required, unlike play's scene, which may be left out to start at the menu.
    sim_cmd->add_option("scene", sim.scene, "Scene name, e.g. LEVEL1")->required();
    sim_cmd->add_option("--seconds", sim.seconds, "Seconds of real time to run")
        ->check(check(app_checks::seconds, "SECONDS"));
    // Unlike play, nothing records whether the seed was given; run_sim gets only the number.
    sim_cmd->add_option("--seed", sim.seed, "Random seed")->check(check(app_checks::seed, "N"));
    sim_cmd->add_option("--prefs", sim.prefs, "Preference store file (default: in memory)")
        ->check(check(app_checks::store_file, "FILE"));
    sim_cmd->add_option("--content", sim.content, "Content folder or packed file")
        ->check(check(app_checks::content_place, "DIR|FILE"));
    sim_cmd
        ->add_option("--overlay", sim.overlays,
                     "More folders of scenes/ and templates/ (test fixtures)")
        ->check(check(app_checks::folder, "DIR"));
    sim_cmd->add_option("--input", sim.input_file, "Scripted input file")
        ->check(check(app_checks::input_file, "FILE"));
    sim_cmd->add_flag("--json", sim.json, "Print events as JSON lines");
    sim_cmd->add_flag("--autopilot", sim.autopilot, "Let the autopilot play the level");
    sim_cmd->add_option(
        "--watch", sim.watches,
        "Report changes of an object (NAME: activity, position, text, colour, alpha) "
        "or of a component field (NAME:Type.field); repeatable");

    PictureOptions picture;
    // Text at first, like play's size, and turned into numbers only when picture is the command
    // that runs.
    std::string picture_size;
    auto* picture_cmd = app.add_subcommand(
        "picture", "Render a picture of a scene to a PNG (menu tiles, screenshot tests)");
    picture_cmd->add_option("scene", picture.scene, "Scene name, e.g. LEVEL1")->required();
    picture_cmd->add_option("--out", picture.out, "PNG file to write")
        ->required()
        ->check(check(app_checks::output_file, "FILE"));
    picture_cmd
        ->add_option("--view", picture.view,
                     "play (the game's view and HUD), top (the game's view without the "
                     "HUD), overview (the whole map) or side (beside the tornado)")
        ->check(check(app_checks::picture_view, "VIEW"));
    picture_cmd
        ->add_option("--stage", picture.stage, "The tornado's stage: EF2, EF3, EF4, EF5 or none")
        ->check(check(app_checks::stage, "STAGE"));
    picture_cmd->add_option("--frames", picture.frames, "Frames to run first")
        ->check(check(app_checks::frames, "N"));
    picture_cmd->add_option("--size", picture_size, "Picture size WxH (default 320x240)")
        ->check(check(app_checks::window_size_value, "WxH"));
    picture_cmd->add_option("--seed", picture.seed, "Random seed")
        ->check(check(app_checks::seed, "N"));
    picture_cmd->add_option("--content", picture.content, "Content folder or packed file")
        ->check(check(app_checks::content_place, "DIR|FILE"));
    picture_cmd
        ->add_option("--overlay", picture.overlays,
                     "More folders of scenes/ and templates/ (test fixtures)")
        ->check(check(app_checks::folder, "DIR"));

    // `edit SCENE`: the game window in the level editor on SCENE.
    PlayOptions edit;
    // Set by hand, as this command has no --edit flag: `edit LEVEL1` reaches the same run_play as
    // `play LEVEL1 --edit`. It has its own PlayOptions, so values given to one command never mix
    // with the other's defaults.
    edit.edit = true;
    auto* edit_cmd = app.add_subcommand("edit", "Open a scene in the level editor (F2 plays it)");
    edit_cmd->add_option("scene", edit.scene, "Scene to edit, e.g. LEVEL1")->required();
    edit_cmd->add_option("--prefs", edit.prefs, "Preference store file (\":memory:\" for none)");
    edit_cmd->add_option("--content", edit.content, "Content folder or packed file")
        ->check(check(app_checks::content_place, "DIR|FILE"));
    edit_cmd
        ->add_option("--overlay", edit.overlays,
                     "More folders of scenes/ and templates/ (test fixtures)")
        ->check(check(app_checks::folder, "DIR"));
    // Needs the same callback as play's --seed, because run_play ignores the number unless
    // seed_set is true.
    edit_cmd->add_option("--seed", edit.seed, "Random seed")
        ->check(check(app_checks::seed, "N"))
        ->each([&](const std::string&) { edit.seed_set = true; });

    // Stays empty without --content, which leaves the choice of content to choose_content in
    // run_lint.
    std::string lint_dir;
    auto* lint_cmd =
        app.add_subcommand("lint", "Load every scene and template and report content errors");
    lint_cmd->add_option("--content", lint_dir, "Content folder or packed file")
        ->check(check(app_checks::content_place, "DIR|FILE"));
    std::vector<std::string> lint_overlays;
    lint_cmd
        ->add_option("--overlay", lint_overlays,
                     "More folders of scenes/ and templates/ to check with the content")
        ->check(check(app_checks::folder, "DIR"));

    std::string pak_out, pak_dir;
    auto* pak_cmd = app.add_subcommand(
        "pak", "Pack the content folder into one file (read back with --content FILE)");
    pak_cmd->add_option("out", pak_out, "The packed file to write, e.g. build/game.pak")
        ->required();
    // Takes only a folder, where the other commands also take a packed file, since this one does
    // the packing. Left empty, run_pak looks for the content itself.
    pak_cmd->add_option("--content", pak_dir, "Content directory")
        ->check(check(app_checks::folder, "DIR"));

    std::string field_type;
    auto* fields_cmd =
        app.add_subcommand("fields", "Print the designer fields of the component types");
    fields_cmd->add_option("type", field_type, "One component type");

    bool goals_json = false;
    auto* goals_cmd = app.add_subcommand(
        "goals", "Print the tally categories and each level's goals and clock rules");
    goals_cmd->add_flag("--json", goals_json, "As one JSON document (for tools)");

    std::vector<std::string> names;
    // An empty filter returns every declared sub-command, while a call without arguments would
    // return only the parsed ones. This has to follow the last add_subcommand: a command declared
    // later would be missing from the names and have `play` put in front of it.
    for (const CLI::App* sub : app.get_subcommands({})) names.push_back(sub->get_name());
    std::vector<std::string> args = with_play_by_default(argc, argv, names);
    // Usage errors are one line naming the option and its value, and exit 2.
    try {
        std::reverse(args.begin(), args.end());  // CLI11 takes them last first
        app.parse(args);
    } catch (const CLI::ParseError& e) {
        // CLI11 reports help and version requests as exceptions too, with exit code 0. app.exit
        // prints their text and returns that 0; real errors go on to the log line below.
        if (e.get_exit_code() == 0) return app.exit(e);  // --help, --version
        engine::log_error(e.what());
        return kExitUsage;
    }
    // Tested after the parse, as the two flags may stand on either side of the sub-command.
    if (quiet && verbose) {
        engine::log_error("--quiet and --verbose ask for opposite things; give one of them");
        return kExitUsage;
    }
    // At most one of these two applies; with neither flag the log level stays as it was.
    if (quiet) engine::set_log_level(engine::LogLevel::Error);
    if (verbose) engine::set_log_level(engine::LogLevel::Debug);

    // These flags let run_play tell a given value from a default. With frames_set false it ignores
    // the frame count unless a screenshot is asked for, and with volume_set or fullscreen_set
    // false it leaves that window option unset. They are filled in for play only; edit has none of
    // these options.
    play.frames_set = frames->count() > 0;
    play.fullscreen_set = fullscreen->count() > 0;
    play.volume_set = volume->count() > 0;
    play.size_set = !size.empty();
    // A sub-command converts to true when it was on the command line.
    if (*sim_cmd) return run_sim(sim);
    if (*picture_cmd) {
        // Skipped when no size was given, so that the default width and height stand. A size of
        // 640x480 sets width to 640 and height to 480.
        if (!picture_size.empty())
            app_checks::window_size(picture_size, picture.width, picture.height);  // checked above
        return run_picture(picture);
    }
    if (*edit_cmd) return run_play(edit);
    if (*lint_cmd) return run_lint(lint_dir, lint_overlays);
    if (*fields_cmd) return run_fields(field_type);
    if (*pak_cmd) return run_pak(pak_out, pak_dir);
    if (*goals_cmd) return run_goals(goals_json);
    // Reached when no other command matched, that is for `play`, typed or inserted, and for a
    // command line with no sub-command at all.
    if (!size.empty()) app_checks::window_size(size, play.width, play.height);  // checked above
    return run_play(play);
}
