// `tornado sim`: runs a scene headless at a fixed frame time and reports scene
// loads, debug lines, stored preferences and the mission figures.
#include <charconv>
#include <chrono>
#include <memory>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/commands.h"
#include "game/components.h"
#include "game/figures.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/content/content.h"
#include "tools/autopilot.h"
#include "tools/watch.h"

namespace {

std::string json_escape(const std::string& s) {
    std::string out;
    for (unsigned char c : s) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out;
}

std::string num(double v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

}  // namespace

int run_sim(const SimOptions& o) {
    engine::EngineConfig cfg;
    cfg.content_dir = o.content;
    cfg.overlay_dirs = o.overlays;
    cfg.prefs_path = o.prefs;
    cfg.seed = o.seed;
    cfg.components = game_components();
    engine::Engine eng(cfg);
    const bool json = o.json;
    auto event = [&](const std::string& kind, double t, const std::string& fields) {
        if (json)
            std::printf("{\"event\":\"%s\",\"time\":%s%s}\n", kind.c_str(), num(t).c_str(), fields.c_str());
    };
    eng.on_log = [&](const engine::LogLine& l) {
        if (json)
            event(l.warning ? "warning" : "log", l.time, ",\"text\":\"" + json_escape(l.text) + "\"");
        else
            std::printf("%8.2f  %s%s\n", l.time, l.warning ? "warning: " : "", l.text.c_str());
    };
    eng.on_scene_load = [&](const engine::SceneLoadEvent& e) {
        if (json) event("load", e.time, ",\"scene\":\"" + json_escape(e.scene) + "\"");
        else std::printf("%8.2f  load %s\n", e.time, e.scene.c_str());
    };
    eng.prefs().on_write = [&](const std::string& key, const std::string& value) {
        double t = eng.clock().now();
        if (json) event("pref", t, ",\"key\":\"" + json_escape(key) + "\",\"value\":\"" + json_escape(value) + "\"");
        else std::printf("%8.2f  pref %s = %s\n", t, key.c_str(), value.c_str());
    };

    engine::ScriptedInput script;
    bool scripted = false;
    if (!o.input_file.empty()) {
        std::ifstream in(o.input_file);
        if (!in) {
            std::fprintf(stderr, "sim: cannot read input file %s\n", o.input_file.c_str());
            return 2;
        }
        std::stringstream ss;
        ss << in.rdbuf();
        std::string err;
        if (!script.parse(ss.str(), o.input_file, err)) {
            std::fprintf(stderr, "sim: %s\n", err.c_str());
            return 2;
        }
        scripted = true;
    }

    tools::Watcher watcher;
    for (const std::string& w : o.watches) {
        std::string err;
        if (!watcher.add(w, eng.content().registry(), err)) {
            std::fprintf(stderr, "sim: %s\n", err.c_str());
            return 2;
        }
    }
    auto watch_sink = [&](const tools::WatchChange& c) {
        if (json)
            event("watch", c.time,
                  ",\"object\":\"" + json_escape(c.object) + "\",\"property\":\"" + json_escape(c.property) +
                      "\",\"value\":\"" + json_escape(c.value) + "\"");
        else
            std::printf("%8.2f  watch %s %s = %s\n", c.time, c.object.c_str(), c.property.c_str(), c.value.c_str());
    };

    if (!eng.load_scene_now(o.scene)) {
        std::fprintf(stderr, "sim: scene \"%s\" could not be loaded\n", o.scene.c_str());
        return 1;
    }
    double t = 0;
    const double dt = cfg.fixed_frame_seconds;
    // The autopilot plays until the level is left; the run then goes on in
    // the next scene for the rest of the seconds, as with scripted input.
    std::unique_ptr<tools::Autopilot> pilot;
    if (o.autopilot) pilot = std::make_unique<tools::Autopilot>(eng);
    const auto wall_start = std::chrono::steady_clock::now();
    double wall_level = -1;
    // An autopilot run left at the default 10 s plays the level out: up to the
    // 900 s after which any level gives up, and 2 s into the next scene.
    const double seconds = pilot && o.seconds <= 10.0 ? 905.0 : o.seconds;
    double after_level = 0;
    if (!watcher.empty()) watcher.observe(eng, watch_sink);
    while (t + 1e-9 < seconds && !eng.quit_requested() && !(pilot && pilot->finished() && after_level > 2.0)) {
        if (pilot && pilot->finished()) after_level += dt;
        if (pilot) pilot->steer();
        else if (scripted) eng.set_raw_input(script.sample(t));
        eng.frame(dt);
        t += dt;
        if (!watcher.empty()) watcher.observe(eng, watch_sink);
        if (pilot) {
            pilot->observe();
            if (pilot->finished() && wall_level < 0)
                wall_level = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start).count();
        }
    }
    if (pilot) {
        if (wall_level < 0)
            wall_level = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start).count();
        const tools::AutopilotReport& r = pilot->report();
        if (json) {
            event("autopilot", t,
                  ",\"level\":\"" + json_escape(r.level) + "\",\"goals_met\":" + (r.goals_met ? "true" : "false") +
                      ",\"goals_time\":" + num(r.goals_time) + ",\"level_clock\":" + num(r.level_clock) +
                      ",\"level_game_time\":" + num(r.game_time) + ",\"next_scene\":\"" + json_escape(r.next_scene) +
                      "\",\"Levelunlock\":" + std::to_string(r.levelunlock) + ",\"peak_objects\":" +
                      std::to_string(r.peak_objects) + ",\"peak_bodies\":" + std::to_string(r.peak_bodies) +
                      ",\"wall_seconds\":" + num(wall_level));
        } else {
            std::printf("autopilot in %s: goals %s", r.level.c_str(), r.goals_met ? "met" : "not met");
            if (r.goals_met) std::printf(" after %.2f s", r.goals_time);
            if (r.level_clock > 0) std::printf(" (clock %.0f s)", r.level_clock);
            std::printf("; %.2f s of game time in the level, %.2f s of wall time\n", r.game_time, wall_level);
            std::printf("          next scene: %s\n", r.next_scene.empty() ? "(none)" : r.next_scene.c_str());
            std::printf("          Levelunlock = %d\n", static_cast<int>(r.levelunlock));
            std::printf("          peak live objects %zu, peak rigid bodies %zu\n", r.peak_objects, r.peak_bodies);
        }
    }
    const std::string scene = eng.scene() ? eng.scene()->name() : "";
    if (json) {
        std::string fields = ",\"scene\":\"" + json_escape(scene) + "\",\"game_time\":" + num(eng.clock().game_time) +
                             ",\"quit\":" + (eng.quit_requested() ? "true" : "false");
        for (auto& [k, v] : game_figures()) fields += ",\"" + json_escape(k) + "\":" + num(v);
        // Where the player's tornado ended up, for scripted steering checks.
        if (engine::SceneObject* tornado = eng.scene() ? eng.scene()->find("Tornado") : nullptr) {
            const engine::Vec3 p = tornado->position();
            fields += ",\"tornado_position\":[" + num(p.x) + "," + num(p.y) + "," + num(p.z) + "]";
        }
        event("end", t, fields);
    } else {
        std::printf("%8.2f  end in %s after %s s of game time%s\n", t, scene.c_str(),
                    num(eng.clock().game_time).c_str(), eng.quit_requested() ? " (quit)" : "");
        for (auto& [k, v] : game_figures()) std::printf("          %s = %s\n", k.c_str(), num(v).c_str());
    }
    return 0;
}
