// A game played in the window and recorded replays the same headless: keys,
// a held pointer and a HUD press sent as SDL events are recorded frame by
// frame, and `sim`'s way of playing the script back (a fresh engine, the same
// seed, 1/60 s frames) ends with the tornado at the very same place and the
// same mission figures. `tornado play --record` writes such a file, and the
// `sim` command it names replays it.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "game/components.h"
#include "game/figures.h"
#include "mission/countdown.h"
#include "platform/input_record.h"
#include "platform/input_source.h"
#include "platform/render/render_components.h"
#include "platform/scene.h"
#include "platform/sdl/game_window.h"

namespace engine {
namespace {

std::string fixtures() {
    return std::string(TORNADO_SOURCE_DIR) + "/tests/content";
}
// A file of this test run in the temporary folder, apart from other runs of it.
std::string temp_file(const std::string& name) {
    return ::testing::TempDir() + "/" + std::to_string(::getpid()) + "_" + name;
}
std::string content() {
    return std::string(TORNADO_SOURCE_DIR) + "/content";
}

constexpr std::uint64_t kSeed = 11;
constexpr int kFrames = 240;

struct EndState {
    Vec3 tornado{0};
    std::vector<std::pair<std::string, double>> figures;
    bool car_hidden = false;
};

EndState end_state(Engine& e) {
    EndState s;
    if (SceneObject* t = e.scene()->find("Tornado")) s.tornado = t->position();
    s.figures = game_figures();
    s.car_hidden = e.scene()->find("Car (1)") == nullptr;
    return s;
}

class RecordReplay : public ::testing::Test {
  protected:
    void SetUp() override { Countdown::reset_all(); }

    void push_key(SDL_Keycode key, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = game->window().id();
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = key;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    void push_mouse(Uint32 type, Vec2 at) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = game->window().id();
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = static_cast<int>(at.x), e.button.y = static_cast<int>(at.y);
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    Vec2 on_screen(const char* tag) {
        Scene& s = *game->engine().scene();
        Vec2 at(0);
        main_camera(s)->world_to_screen(s.find_with_tag(tag)->position(),
                                        game->engine().screen_size(), at);
        return at;
    }

    std::unique_ptr<GameWindow> game;
};

TEST_F(RecordReplay, AGamePlayedInTheWindowReplaysTheSameHeadless) {
    GameWindowOptions o;
    o.window.width = 640, o.window.height = 360;  // not sim's 1280 x 720: the script says so
    o.window.hidden = true;
    o.window.vsync = false;
    o.engine.content_dir = content();
    o.engine.overlay_dirs = {fixtures()};
    o.engine.prefs_path = ":memory:";
    o.engine.seed = kSeed;
    o.engine.components = game_components();
    o.engine.fixed_frame_time = true;
    o.scene = "test_record_session";
    o.sound = false;
    std::string error;
    GameWindow::Failure failure;
    game = GameWindow::open(o, error, failure);
    ASSERT_TRUE(game) << error;

    InputRecorder recorder;
    std::uint64_t frame = 0;
    RecordedSource recorded(game->window_input(), [&](const InputContext& at, const RawInput& raw) {
        recorder.frame(at.frame, raw, at.screen);
    });
    game->set_input(&recorded);
    for (; frame < kFrames; ++frame) {
        // Drive on, bear left a while, hold the pointer on the right-turn
        // control, and press the HUD button that takes a car away.
        if (frame == 5) push_key(SDLK_w, true);
        if (frame == 50) push_key(SDLK_LEFT, true);
        if (frame == 75) push_key(SDLK_LEFT, false);
        if (frame == 110) push_mouse(SDL_MOUSEBUTTONDOWN, on_screen("RIGHT"));
        if (frame == 130) push_mouse(SDL_MOUSEBUTTONUP, on_screen("RIGHT"));
        if (frame == 150) push_mouse(SDL_MOUSEBUTTONDOWN, Vec2(320, 50));
        if (frame == 152) push_mouse(SDL_MOUSEBUTTONUP, Vec2(320, 50));
        if (frame == 220) push_key(SDLK_w, false);
        ASSERT_TRUE(game->frame(1.0 / 60));
    }
    const EndState played = end_state(game->engine());
    const std::string script = recorder.take();
    game.reset();
    EXPECT_NE(script.find("screen 640 360"), std::string::npos) << script;
    EXPECT_NE(script.find("key forward down"), std::string::npos) << script;
    EXPECT_NE(script.find("down 320 50"), std::string::npos) << script;
    EXPECT_TRUE(played.car_hidden) << "the HUD press did not reach the button";
    EXPECT_GT(played.tornado.z, 10.0f) << "the tornado did not drive on";
    double damage = 0;
    for (auto& [k, v] : played.figures)
        if (k == "Damagescore") damage = v;
    EXPECT_GT(damage, 0) << "nothing was broken";

    // The replay, as `tornado sim --input` plays it.
    Countdown::reset_all();
    EngineConfig cfg = o.engine;
    Engine eng(cfg);
    ScriptedInput in;
    ASSERT_TRUE(in.parse(script, "recorded.txt", error)) << error;
    ASSERT_TRUE(eng.load_scene_now("test_record_session"));
    double t = 0;
    for (int i = 0; i < kFrames; ++i, t += cfg.fixed_frame_seconds) {
        eng.set_raw_input(in.sample(t));
        Vec2 screen;
        if (in.screen_size(screen)) eng.set_screen_size(screen);
        eng.frame();
    }
    const EndState replayed = end_state(eng);
    EXPECT_EQ(replayed.tornado, played.tornado);
    EXPECT_EQ(replayed.figures, played.figures);
    EXPECT_EQ(replayed.car_hidden, played.car_hidden);
}

TEST_F(RecordReplay, AGamePausedInTheWindowReplaysPausedHeadless) {
    GameWindowOptions o;
    o.window.width = 640, o.window.height = 360;
    o.window.hidden = true;
    o.window.vsync = false;
    o.engine.content_dir = content();
    o.engine.overlay_dirs = {fixtures()};
    o.engine.prefs_path = ":memory:";
    o.engine.seed = kSeed;
    o.engine.components = game_components();
    o.scene = "test_record_session";
    o.sound = false;
    std::string error;
    GameWindow::Failure failure;
    game = GameWindow::open(o, error, failure);
    ASSERT_TRUE(game) << error;
    InputRecorder recorder;
    RecordedSource recorded(game->window_input(), [&](const InputContext& at, const RawInput& raw) {
        recorder.frame(at.frame, raw, at.screen, game->engine().paused());
    });
    game->set_input(&recorded);
    double paused_game_time = -1;
    for (int frame = 0; frame < 160; ++frame) {
        // Drive on, pause with the key held down (its repeats pause nothing),
        // resume from the menu's keys, drive on.
        if (frame == 5) push_key(SDLK_w, true);
        if (frame == 40) push_key(SDLK_p, true);
        if (frame > 40 && frame < 46) {
            SDL_Event repeat{};
            repeat.type = SDL_KEYDOWN;
            repeat.key.windowID = game->window().id();
            repeat.key.state = SDL_PRESSED;
            repeat.key.repeat = 1;
            repeat.key.keysym.sym = SDLK_p;
            ASSERT_EQ(SDL_PushEvent(&repeat), 1);
        }
        if (frame == 60) paused_game_time = game->engine().clock().game_time;
        if (frame == 80) push_key(SDLK_RETURN, true);  // nothing selected yet: nothing
        if (frame == 90) push_key(SDLK_DOWN, true);    // selects Resume
        if (frame == 91) push_key(SDLK_UP, true);      // wraps to Quit to menu
        if (frame == 92) push_key(SDLK_DOWN, true);    // back on Resume
        if (frame == 95) push_key(SDLK_RETURN, true);
        ASSERT_TRUE(game->frame(1.0 / 60));
        if (frame == 70) {
            EXPECT_TRUE(game->runtime().paused()) << "the key's repeats left it paused";
            EXPECT_EQ(game->engine().clock().game_time, paused_game_time);
        }
    }
    EXPECT_FALSE(game->runtime().paused());
    const EndState played = end_state(game->engine());
    const double played_time = game->engine().clock().game_time;
    const std::string script = recorder.take();
    game.reset();
    EXPECT_NE(script.find("pause"), std::string::npos) << script;
    EXPECT_NE(script.find("keypress \"Down\""), std::string::npos) << script;

    // The replay through the runtime, as `tornado sim --input` plays it.
    Countdown::reset_all();
    Engine eng(o.engine);
    ScriptedInput in;
    ASSERT_TRUE(in.parse(script, "recorded.txt", error)) << error;
    ASSERT_TRUE(eng.load_scene_now("test_record_session"));
    ScriptSource source(in, o.engine.fixed_frame_seconds);
    Runtime runtime(eng);
    runtime.set_input(&source);
    runtime.screen_from_input = true;
    for (int i = 0; i < 160; ++i) runtime.frame(1.0 / 60);
    EXPECT_EQ(eng.clock().game_time, played_time);
    EXPECT_EQ(end_state(eng).tornado, played.tornado);
    EXPECT_EQ(end_state(eng).figures, played.figures);
}

struct CommandRun {
    int status = -1;
    std::string out;
};

CommandRun run(const std::string& cmd) {
    CommandRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) r.out += buf;
    r.status = pclose(p);
    return r;
}

std::string read_text(const std::string& path) {
    std::ifstream f(path);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

std::string play_command(const std::string& args) {
    return std::string("env -u TORNADO_CONTENT ASAN_OPTIONS=detect_leaks=0 ") + TORNADO_BINARY +
           " play " + args + " --prefs :memory: --size 320x180 2>/dev/null";
}

// Runs the replay a recording names and checks that it ends as the recording
// says the game did; returns those end fields.
std::string expect_replay_ends_alike(const std::string& recording, const std::string& extra = "") {
    const std::string text = read_text(recording);
    std::smatch end, cmd;
    if (!std::regex_search(text, end, std::regex("# end after [0-9]+ frames: \\{(.*)\\}\n")) ||
        !std::regex_search(text, cmd, std::regex("# replay: tornado (sim [^\n]*)\n"))) {
        ADD_FAILURE() << "no end and replay lines in " << recording << ":\n" << text;
        return "";
    }
    const CommandRun sim = run(std::string("ASAN_OPTIONS=detect_leaks=0 ") + TORNADO_BINARY + " " +
                               cmd[1].str() + extra + " --json");
    EXPECT_EQ(sim.status, 0) << cmd[1];
    // sim's last line is its end event: {"event":"end","time":T,<the same fields>}
    const std::string last = sim.out.substr(sim.out.rfind('{'));
    std::smatch fields;
    EXPECT_TRUE(std::regex_search(last, fields, std::regex("\"time\":[^,]*,(.*)\\}"))) << last;
    EXPECT_EQ(fields[1].str(), end[1].str());
    return end[1].str();
}

// `tornado play --input ... --record FILE` notes the end state in FILE, and the
// `sim` command FILE names ends the same.
TEST(RecordCommand, TheRecordedFileNamesASimRunThatEndsTheSame) {
    const std::string script = temp_file("record_session_input.txt");
    const std::string rec = temp_file("record_session_recorded.txt");
    {
        std::ofstream f(script);
        f << "pref \"Levelunlock\" int 2\n0.1 key forward down\n1.2 key right down\n1.6 key right "
             "up\n"
             "2.0 click 160 50\n3.5 key forward up\n";
    }
    std::remove(rec.c_str());
    const CommandRun play =
        run(play_command("test_record_session --overlay " + fixtures() + " --seed 5 --input " +
                         script + " --record " + rec + " --frames 240"));
    ASSERT_EQ(play.status, 0) << play.out;
    EXPECT_NE(play.out.find("replay with: tornado sim test_record_session --seed 5"),
              std::string::npos)
        << play.out;
    const std::string text = read_text(rec);
    EXPECT_NE(text.find("pref \"Levelunlock\" int 2"), std::string::npos) << text;
    EXPECT_NE(text.find("screen 320 180"), std::string::npos) << text;
    const std::string end = expect_replay_ends_alike(rec, " --overlay " + fixtures());
    EXPECT_NE(end.find("\"tornado_position\""), std::string::npos) << end;
}

// Demo mode: the autopilot drives the tornado in the window, and a recording
// of it replays the same.
TEST(RecordCommand, TheAutopilotPlaysInTheWindowAndItsGameReplays) {
    const std::string rec = temp_file("record_demo.txt");
    std::remove(rec.c_str());
    const CommandRun play =
        run(play_command("LEVEL1 --autopilot --seed 2 --record " + rec + " --frames 240"));
    ASSERT_EQ(play.status, 0) << play.out;
    EXPECT_NE(play.out.find("demo mode: the autopilot plays LEVEL1"), std::string::npos)
        << play.out;
    const std::string end = expect_replay_ends_alike(rec);
    // LEVEL1 starts the tornado at (0, 0, -150); the autopilot has moved it.
    std::smatch at;
    ASSERT_TRUE(std::regex_search(end, at,
                                  std::regex("\"tornado_position\":\\[([^,]*),[^,]*,([^\\]]*)\\]")))
        << end;
    EXPECT_GT(std::hypot(std::stod(at[1].str()), std::stod(at[2].str()) + 150.0), 5.0) << end;
}

}  // namespace
}  // namespace engine
