// `tornado play`: the game in a window, played by hand, by the autopilot
// (demo mode) or by a scripted input, and optionally recorded.
#include <cstdio>

#include "app/commands.h"

#ifndef TORNADO_HAS_WINDOW
#include "platform/log.h"

int run_play(const PlayOptions&) {
    engine::log_error(
        "play: this build has no window; run a scene headless with `tornado sim SCENE`");
    return kExitNoWindow;
}
#else
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "app/app_host.h"
#include "app/play_recording.h"
#include "app/window_editor.h"
#include "game/components.h"
#include "mission/level_goals.h"
#include "platform/content/content.h"
#include "platform/input_record.h"
#include "platform/input_source.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/sdl/game_window.h"
#include "tools/autopilot.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

void print_report(const tools::AutopilotReport& r) {
    std::printf("autopilot in %s: goals %s", r.level.c_str(), r.goals_met ? "met" : "not met");
    if (r.goals_met) std::printf(" after %.2f s", r.goals_time);
    std::printf("; next scene %s\n", r.next_scene.c_str());
    std::fflush(stdout);
}

// The system's libraries (D-Bus, the GL driver) drop allocations they never
// free when SDL and the GL context start, and the driver's are past naming
// once it is unloaded at exit. In the sanitizer build, what the main thread
// allocates while the window opens is not counted, and the leak check runs
// when play ends, before the window and its libraries close; the game's own
// teardown is checked by the headless runs and the tests.
struct ThirdPartyStartup {
#if defined(__SANITIZE_ADDRESS__)
    ThirdPartyStartup() {
        __lsan_disable();
    }
    ~ThirdPartyStartup() {
        __lsan_enable();
    }
#endif
};

struct LeakCheckAtEndOfPlay {
#if defined(__SANITIZE_ADDRESS__)
    ~LeakCheckAtEndOfPlay() {
        __lsan_do_leak_check();
    }
#endif
};

}  // namespace

int run_play(const PlayOptions& o) {
    using namespace engine;
    const bool screenshot = !o.screenshot.empty();
    const bool scripted = !o.input_file.empty();
    const bool recording = !o.record_file.empty();
    if (o.autopilot && scripted) {
        log_error("play: --autopilot and --input both play the game; give one of them");
        return kExitUsage;
    }
    if (o.autopilot && mission::level_number(o.scene) == 0) {
        log_error(
            "play: --autopilot plays a level; name one, e.g. `tornado play LEVEL1 --autopilot`");
        return kExitUsage;
    }
    ScriptedInput script;
    if (scripted) {
        std::string err;
        if (!load_script_file(o.input_file, script, err)) {
            log_error("play: " + err);
            return kExitUsage;
        }
    }
    GameWindowOptions options;
    if (!choose_content(o.content, options.engine, "play", true)) return kExitNoContent;
    // A broken shared file (project settings, materials, animation states,
    // sounds) stops the game before it opens, as lint and sim stop on it.
    {
        const auto registry = game_components();
        Content content(options.engine.content_dir, *registry, options.engine.host.get(),
                        options.engine.content_shown);
        if (!content.load_base()) {
            for (const std::string& l : content.base_errors().lines) log_error(l);
            log_error(
                "play: the content's shared files have errors (above); `tornado lint` "
                "lists them");
            return kExitContent;
        }
    }
    std::string no_display;
    if (!Window::display_named(no_display)) {
        log_error("play: no display to open a window on: " + no_display +
                  "; run a scene headless with `tornado sim SCENE`");
        return kExitNoWindow;
    }
    PlayRecording rec;
    if (recording) {
        std::string err;
        if (!rec.open(o.record_file, err)) {
            log_error("play: " + err);
            return kExitWriteFailed;
        }
    }

    options.window.width = o.width;
    options.window.height = o.height;
    options.size_given = o.size_set;
    if (o.fullscreen_set) options.fullscreen = o.fullscreen;
    if (o.volume_set) options.volume = o.volume;
    if (!o.quality.empty()) {
        RenderQuality q;
        if (!parse_render_quality(o.quality, q)) {
            log_error("--quality: expected low, medium or high, got \"" + o.quality + "\"");
            return kExitUsage;
        }
        options.quality = q;
    }
    if (!o.gl.empty()) options.gles = o.gl == "es";
    for (const std::string& f : o.fonts) options.fonts.push_back({f, 0});
    options.engine.overlay_dirs = o.overlays;
    options.engine.components = game_components();
    Host& host = *options.engine.host;
    if (!o.prefs.empty()) {
        options.engine.prefs_path = o.prefs;
    } else {
        const StoreLocation store = host.store_location();
        options.engine.prefs_path = store.path.empty() ? ":memory:" : store.path;
        if (store.path.empty()) log_warning(store.warning);
    }
    log_debug("content from " + options.engine.content_dir + "; store " +
              options.engine.prefs_path);
    options.engine.seed = o.seed_set ? o.seed : host.clock_seed();
    // A screenshot, a script and a recording step 1/60 s a frame, as `sim`
    // does: the same command draws the same picture, and a recorded game
    // replays frame for frame.
    const bool fixed = screenshot || scripted || recording;
    options.engine.fixed_frame_time = fixed;
    options.window.vsync = !screenshot;
    // Only a screenshot reads the frame back after it is shown.
    options.keep_frame = screenshot;
    options.scene = o.scene;
    options.before_scene = [&](Engine& e) {
        if (scripted) {
            const std::string scene = o.scene.empty() ? e.content().project().start_scene : o.scene;
            if (std::string other = script.mismatch(o.input_file, scene, options.engine.seed);
                !other.empty())
                e.warn(other);
        }
        if (scripted && !script.prefs().empty()) {
            if (options.engine.prefs_path == ":memory:")
                load_recorded_store(e.prefs(), script);
            else
                e.warn(o.input_file +
                       " starts from a recorded store, which is not put into your own; "
                       "the game may go another way (play it with --prefs :memory: to replay it "
                       "exactly)");
        }
        if (recording)
            rec.start(e, o.scene.empty() ? e.content().project().start_scene : o.scene,
                      options.engine.seed);
    };

    std::string error;
    GameWindow::Failure failure = GameWindow::Failure::None;
    std::unique_ptr<GameWindow> game;
    {
        [[maybe_unused]] ThirdPartyStartup startup;
        game = GameWindow::open(options, error, failure);
    }
    [[maybe_unused]] LeakCheckAtEndOfPlay leak_check;  // runs before `game` closes
    if (!game) {
        if (failure == GameWindow::Failure::NoDisplay)
            log_error("play: " + error + "; run a scene headless with `tornado sim SCENE`");
        else
            log_error("play: " + error);
        return failure == GameWindow::Failure::Scene ? kExitContent : kExitNoWindow;
    }
    Engine& eng = game->engine();
    std::unique_ptr<tools::Autopilot> pilot;
    if (o.autopilot) {
        pilot = std::make_unique<tools::Autopilot>(eng);
        std::printf("demo mode: the autopilot plays %s; the back key (Escape) leaves it\n",
                    o.scene.c_str());
        std::fflush(stdout);
    }
    bool reported = false;

    std::uint64_t frame = 0;
    bool warned_screen = false;
    // The frames' input: the player's at the window, or the autopilot's or
    // the script's with the window's own keys left to the player; recorded
    // as it is given.
    std::unique_ptr<ScriptSource> script_input;
    if (scripted)
        script_input = std::make_unique<ScriptSource>(script, options.engine.fixed_frame_seconds);
    InputSource* played =
        script_input ? static_cast<InputSource*>(script_input.get()) : pilot.get();
    std::unique_ptr<PlayedSource> demo;
    if (played) {
        // The autopilot gives way to the player once its level is over and
        // while the game is paused (the pause menu is the player's); a
        // script plays its own pauses.
        demo = std::make_unique<PlayedSource>(*played, game->window_input(), [&] {
            return pilot && (pilot->finished() || eng.paused());
        });
        demo->player_pauses = !scripted;
    }
    InputSource& given = demo ? static_cast<InputSource&>(*demo) : game->window_input();
    RecordedSource input(given, [&](const InputContext& at, const RawInput& raw) {
        Vec2 recorded;
        if (scripted && !warned_screen && script_input->screen_size(recorded) &&
            recorded != at.screen) {
            warned_screen = true;
            eng.warn(o.input_file + " was recorded on a screen of " +
                     std::to_string(int(recorded.x)) + "x" + std::to_string(int(recorded.y)) +
                     " pixels; this window has " + std::to_string(int(at.screen.x)) + "x" +
                     std::to_string(int(at.screen.y)) + ", so pointer presses may land elsewhere");
        }
        if (recording) rec.frame(at.frame, raw, at.screen, eng.paused());
    });
    game->set_input(&input);
    // F2 in a level edits it (the editor is the front input layer).
    WindowEditor editor(*game, o.edit);

    const double start = host.seconds();
    double last = start;
    const double step = options.engine.fixed_frame_seconds;
    for (;;) {
        const double now = host.seconds();
        double dt = now - last;
        last = now;
        bool go_on = game->frame(dt);
        ++frame;
        if (pilot) {
            pilot->observe();
            if (pilot->finished() && !reported) {
                print_report(pilot->report());
                reported = true;
            }
        }
        if (screenshot && frame >= static_cast<std::uint64_t>(o.frames)) {
            if (recording && !rec.finish(eng, frame)) return kExitWriteFailed;
            if (!game->save_screenshot(o.screenshot, error)) {
                log_error("play: cannot save the screenshot " + error);
                return kExitWriteFailed;
            }
            std::printf("screenshot: %s (%lu frames)\n", o.screenshot.c_str(),
                        static_cast<unsigned long>(frame));
            return 0;
        }
        if (!go_on || (o.frames_set && frame >= static_cast<std::uint64_t>(o.frames))) break;
        // A fixed frame time plays at 60 frames a second on any display: wait
        // for the frame's time to come (a slow machine plays slower instead).
        if (fixed && !screenshot) {
            const double wait = start + static_cast<double>(frame) * step - host.seconds();
            if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
        }
    }
    if (recording && !rec.finish(eng, frame)) return kExitWriteFailed;
    return kExitOk;
}
#endif
