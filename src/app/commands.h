// The tornado command's sub-commands, each in its own source file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The exit codes of every sub-command, one per kind of failure.
enum ExitCode : int {
    kExitOk = 0,
    kExitContent = 1,     // content errors (lint's problems too), a scene that cannot start
    kExitUsage = 2,       // a bad command line: an unknown option, a bad value
    kExitNoContent = 3,   // the game's content is not where it was looked for
    kExitNoWindow = 4,    // no display answers, or no OpenGL 3.3 core context
    kExitWriteFailed = 5  // a screenshot, picture or recording could not be written
};

struct SimOptions {
    std::string scene;
    double seconds = 10.0;
    std::uint64_t seed = 1;
    std::string prefs = ":memory:";
    std::string content;
    std::vector<std::string> overlays;
    std::string input_file;
    bool json = false;
    bool autopilot = false;
    std::vector<std::string> watches;  // NAME or NAME:Type.field
};

int run_sim(const SimOptions& o);
int run_lint(const std::string& content_dir, const std::vector<std::string>& overlays = {});
int run_fields(const std::string& type);
int run_goals(bool as_json);
int run_pak(const std::string& out, const std::string& content_dir);

struct PlayOptions {
    std::string scene;
    std::uint64_t seed = 0;
    bool seed_set = false;
    std::string prefs;
    std::string content;
    std::vector<std::string> overlays;  // more scenes/ and templates/ (test fixtures)
    std::string screenshot;
    int frames = 60;
    bool frames_set = false;  // --frames given: the run ends after that many frames
    int width = 1280, height = 720;
    bool size_set = false;  // --size given: wins over the stored window size
    bool fullscreen = false;
    bool fullscreen_set = false;  // given on the command line: wins over the stored setting
    float volume = 1.0f;
    bool volume_set = false;
    std::string quality;             // low, medium or high; empty: the stored setting
    std::string gl;                  // desktop or es; empty: the stored setting
    std::vector<std::string> fonts;  // font files tried before the built-in list
    bool autopilot = false;          // demo mode: the autopilot plays the level in the window
    std::string input_file;          // play this scripted input in the window
    std::string record_file;         // record the game's input into this script
    bool edit = false;               // start in the level editor (`tornado edit SCENE`)
};
int run_play(const PlayOptions& o);

struct PictureOptions {
    std::string scene;
    std::string out;
    std::string view = "overview";  // play, overview or side
    std::string stage;              // EF2 ... EF5 or none; empty: as the scene starts
    int frames = 30;
    int width = 320, height = 240;
    std::uint64_t seed = 1;
    std::string content;
    std::vector<std::string> overlays;
};
int run_picture(const PictureOptions& o);
