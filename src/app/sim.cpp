// `tornado sim`: runs a scene headless at a fixed frame time and reports scene
// loads, debug lines, stored preferences and the mission figures.
#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/commands.h"
#include "game/figures.h"
#include "platform/engine.h"
#include "platform/scene.h"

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

    if (!eng.load_scene_now(o.scene)) {
        std::fprintf(stderr, "sim: scene \"%s\" could not be loaded\n", o.scene.c_str());
        return 1;
    }
    double t = 0;
    const double dt = cfg.fixed_frame_seconds;
    while (t + 1e-9 < o.seconds && !eng.quit_requested()) {
        if (scripted) eng.set_raw_input(script.sample(t));
        eng.frame(dt);
        t += dt;
    }
    const std::string scene = eng.scene() ? eng.scene()->name() : "";
    if (json) {
        std::string fields = ",\"scene\":\"" + json_escape(scene) + "\",\"game_time\":" + num(eng.clock().game_time) +
                             ",\"quit\":" + (eng.quit_requested() ? "true" : "false");
        for (auto& [k, v] : game_figures()) fields += ",\"" + json_escape(k) + "\":" + num(v);
        event("end", t, fields);
    } else {
        std::printf("%8.2f  end in %s after %s s of game time%s\n", t, scene.c_str(),
                    num(eng.clock().game_time).c_str(), eng.quit_requested() ? " (quit)" : "");
        for (auto& [k, v] : game_figures()) std::printf("          %s = %s\n", k.c_str(), num(v).c_str());
    }
    return 0;
}
