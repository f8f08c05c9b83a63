// `tornado sim`: runs a scene headless at a fixed frame time and reports scene
// loads, debug lines, stored preferences and the mission figures.
#include <chrono>
#include <cstdio>
#include <memory>

#include "app/app_host.h"
#include "app/commands.h"
#include "app/end_state.h"
#include "game/components.h"
#include "game/figures.h"
#include "game/state_hash.h"
#include "platform/content/content.h"
#include "platform/engine.h"
#include "platform/input_record.h"
#include "platform/input_source.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "tools/autopilot.h"
#include "tools/watch.h"

namespace {

// Searches depth first, the definition itself before its children, and stops at the first match,
// so a nested object counts as well.
bool holds_object(const engine::ObjectDef& def, const std::string& name) {
    if (def.name == name) return true;
    for (const engine::ObjectDef& c : def.children)
        if (holds_object(c, name)) return true;
    return false;
}

// Whether an object of that name is in the scene or can come into being
// from one of the content's templates. A scene that does not compile says so
// when it loads.
bool can_be_watched(engine::Engine& eng, const std::string& scene, const std::string& name) {
    engine::ContentErrors errors;
    const engine::SceneDef* def = eng.content().scene(scene, errors);
    if (!def) return true;
    for (const engine::ObjectDef& o : def->objects)
        if (holds_object(o, name)) return true;
    for (const std::string& t : eng.content().template_names()) {
        // Template errors are dropped: one that does not compile merely cannot supply the name,
        // and the search goes on to the next.
        engine::ContentErrors ignored;
        const engine::ObjectDef* def = eng.content().template_def(t, ignored);
        if (def && holds_object(*def, name)) return true;
    }
    return false;
}

}  // namespace

// Works in a fixed order: the engine is built from the options, its reporters are attached, the
// script, the watches and the recorded store are dealt with, and only then is the scene loaded and
// stepped. Bad options therefore end the run before any frame. Once the frames have run the result
// is 0, whether the time ran out, the game quit or the autopilot missed its goals.
int run_sim(const SimOptions& o) {
    engine::EngineConfig cfg;
    if (!choose_content(o.content, cfg, "sim")) return kExitNoContent;
    cfg.overlay_dirs = o.overlays;
    cfg.prefs_path = o.prefs;
    cfg.seed = o.seed;
    cfg.components = game_components();
    engine::Engine eng(cfg);
    const bool json = o.json;
    // `fields` goes into the object as it stands, so it must be empty or start with a comma, with
    // its strings already escaped. In text mode this prints nothing and the callers write their
    // own line.
    auto event = [&](const std::string& kind, double t, const std::string& fields) {
        if (json)
            std::printf("{\"event\":\"%s\",\"time\":%s%s}\n", kind.c_str(), json_number(t).c_str(),
                        fields.c_str());
    };
    // Attached before load_scene_now, so what the scene logs while it loads is reported as well.
    eng.on_log = [&](const engine::LogLine& l) {
        if (json)
            event(l.warning ? "warning" : "log", l.time,
                  ",\"text\":\"" + json_escape(l.text) + "\"");
        else
            std::printf("%8.2f  %s%s\n", l.time, l.warning ? "warning: " : "", l.text.c_str());
    };
    eng.on_scene_load = [&](const engine::SceneLoadEvent& e) {
        if (json)
            event("load", e.time, ",\"scene\":\"" + json_escape(e.scene) + "\"");
        else
            std::printf("%8.2f  load %s\n", e.time, e.scene.c_str());
    };
    eng.prefs().on_write = [&](const std::string& key, const std::string& value) {
        double t = eng.clock().now();
        if (json)
            event("pref", t,
                  ",\"key\":\"" + json_escape(key) + "\",\"value\":\"" + json_escape(value) + "\"");
        else
            std::printf("%8.2f  pref %s = %s\n", t, key.c_str(), value.c_str());
    };

    engine::ScriptedInput script;
    bool scripted = false;
    if (!o.input_file.empty()) {
        std::string err;
        if (!engine::load_script_file(o.input_file, script, err)) {
            engine::log_error("sim: " + err);
            return kExitUsage;
        }
        scripted = true;
    }

    tools::Watcher watcher;
    for (const std::string& w : o.watches) {
        std::string err;
        // Parsed before the scene loads; the first bad watch ends the run and the later ones are
        // not looked at.
        if (!watcher.add(w, eng.content().registry(), err)) {
            engine::log_error(err);
            return kExitUsage;
        }
    }
    auto watch_sink = [&](const tools::WatchChange& c) {
        if (json)
            event("watch", c.time,
                  ",\"object\":\"" + json_escape(c.object) + "\",\"property\":\"" +
                      json_escape(c.property) + "\",\"value\":\"" + json_escape(c.value) + "\"");
        else
            std::printf("%8.2f  watch %s %s = %s\n", c.time, c.object.c_str(), c.property.c_str(),
                        c.value.c_str());
    };

    // A recorded game replays from the store it started from: into the
    // in-memory store, quietly; a store file given with --prefs is kept as it is.
    if (scripted && !script.prefs().empty()) {
        // The store has to be filled before load_scene_now, so that the scene starts from the
        // recorded values. The reporter is taken off meanwhile, so that recorded entries do not
        // show up as preferences the game has written.
        if (o.prefs == ":memory:") {
            auto report = std::move(eng.prefs().on_write);
            engine::load_recorded_store(eng.prefs(), script);
            eng.prefs().on_write = std::move(report);
        } else {
            engine::log_warning("sim: " + o.input_file +
                                " starts from a recorded store, which is not put into " + o.prefs +
                                "; the run may differ");
        }
    }
    for (const std::string& w : o.watches) {
        // Everything before the first colon is the object's name; with no colon, find gives npos
        // and substr keeps the whole text.
        const std::string name = w.substr(0, w.find(':'));
        if (!can_be_watched(eng, o.scene, name)) {
            engine::log_error("--watch \"" + w + "\": no object \"" + name + "\" in " + o.scene +
                              " or in a template");
            return kExitUsage;
        }
    }
    if (!eng.load_scene_now(o.scene)) {
        engine::log_error("sim: scene \"" + o.scene + "\" could not be loaded");
        return kExitContent;
    }
    double t = 0;
    const double dt = cfg.fixed_frame_seconds;
    // The autopilot plays until the level is left; the run then goes on in
    // the next scene for the rest of the seconds, as with scripted input.
    std::unique_ptr<tools::Autopilot> pilot;
    if (o.autopilot) pilot = std::make_unique<tools::Autopilot>(eng);
    const auto wall_start = std::chrono::steady_clock::now();
    // Negative until the autopilot has finished. The wall clock starts after the scene has loaded,
    // so loading time is left out.
    double wall_level = -1;
    // An autopilot run left at the default 10 s plays the level out: up to the
    // 900 s after which any level gives up, and 2 s into the next scene.
    const bool play_out = pilot && o.seconds <= 10.0;
    // 905 is the 900 s and the 2 s with 3 s to spare. The test is on the value alone, so an
    // explicit 10 or less also plays the level out, while 10.5 stops the run after 10.5 s.
    const double seconds = play_out ? 905.0 : o.seconds;
    double after_level = 0;
    // Looks once before the first frame, so the watches also see the scene as it was loaded.
    if (!watcher.empty()) watcher.observe(eng, watch_sink);
    // The frames' input: the autopilot's, else the script's.
    std::unique_ptr<engine::ScriptSource> script_input;
    // The autopilot wins over a script: the script's events are then not played, though its
    // recorded store may already be in place.
    if (scripted && !pilot) script_input = std::make_unique<engine::ScriptSource>(script, dt);
    // The cast gives both branches a common pointer type. With neither source the pointer is null.
    engine::InputSource* input =
        pilot ? static_cast<engine::InputSource*>(pilot.get()) : script_input.get();
    // The frames run as the window runs them, less the window: a script's
    // pause key pauses, its screen size is the screen.
    engine::Runtime runtime(eng);
    runtime.set_input(input);
    runtime.screen_from_input = true;
    // The 1e-9 absorbs the rounding that builds up in t. With steps of 1/60 s and 10 s asked for,
    // a sum a hair under 10 after 600 steps would otherwise start a 601st. A quit request ends the
    // loop before the next frame.
    while (t + 1e-9 < seconds && !eng.quit_requested() &&
           !(play_out && pilot->finished() && after_level > 2.0)) {
        // Counted ahead of the frame, so the frame in which the autopilot finishes adds nothing
        // and only those after it do.
        if (pilot && pilot->finished()) after_level += dt;
        runtime.frame(dt);
        t += dt;
        if (!watcher.empty()) watcher.observe(eng, watch_sink);
        if (pilot) {
            pilot->observe();
            // Taken only the first time, since the run goes on into the next scene and later
            // frames must not stretch the level's figure.
            if (pilot->finished() && wall_level < 0)
                wall_level =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start)
                        .count();
        }
    }
    if (pilot) {
        // The autopilot never finished, through a quit or the time running out, so the figure
        // covers the whole run.
        if (wall_level < 0)
            wall_level =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start)
                    .count();
        const tools::AutopilotReport& r = pilot->report();
        if (json) {
            event("autopilot", t,
                  ",\"level\":\"" + json_escape(r.level) +
                      "\",\"goals_met\":" + (r.goals_met ? "true" : "false") + ",\"goals_time\":" +
                      json_number(r.goals_time) + ",\"level_clock\":" + json_number(r.level_clock) +
                      ",\"level_game_time\":" + json_number(r.game_time) + ",\"next_scene\":\"" +
                      json_escape(r.next_scene) +
                      "\",\"Levelunlock\":" + std::to_string(r.levelunlock) +
                      ",\"peak_objects\":" + std::to_string(r.peak_objects) +
                      ",\"peak_bodies\":" + std::to_string(r.peak_bodies) +
                      ",\"wall_seconds\":" + json_number(wall_level));
        } else {
            std::printf("autopilot in %s: goals %s", r.level.c_str(),
                        r.goals_met ? "met" : "not met");
            // The time is shown only for goals that were met, and the clock only when above zero;
            // the JSON event carries both figures as they are, next to goals_met.
            if (r.goals_met) std::printf(" after %.2f s", r.goals_time);
            if (r.level_clock > 0) std::printf(" (clock %.0f s)", r.level_clock);
            std::printf("; %.2f s of game time in the level, %.2f s of wall time\n", r.game_time,
                        wall_level);
            std::printf("          next scene: %s\n",
                        r.next_scene.empty() ? "(none)" : r.next_scene.c_str());
            std::printf("          Levelunlock = %d\n", static_cast<int>(r.levelunlock));
            std::printf("          peak live objects %zu, peak rigid bodies %zu\n", r.peak_objects,
                        r.peak_bodies);
        }
    }
    // The engine may be left with no scene, and the name is then empty.
    const std::string scene = eng.scene() ? eng.scene()->name() : "";
    if (json) {
        // Carries the same fields that PlayRecording::finish puts into its end line, so a replay
        // can be checked against the game it came from.
        event("end", t, end_state_fields(eng));
    } else {
        std::printf("%8.2f  end in %s after %s s of game time%s\n", t, scene.c_str(),
                    json_number(eng.clock().game_time).c_str(),
                    eng.quit_requested() ? " (quit)" : "");
        for (auto& [k, v] : game_figures())
            std::printf("          %s = %s\n", k.c_str(), json_number(v).c_str());
        // Equal end states give equal hashes, so two runs can be compared by this one line.
        std::printf("          state_hash = %s\n", state_hash_text(state_hash(eng)).c_str());
    }
    return 0;
}
