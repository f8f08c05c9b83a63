/*
 * Builds the JSON text that sums up a run by joining string pieces. end_state_fields reads the
 * engine's scene, clock and quit flag and the game's figures, passing names through json_escape
 * and numbers through json_number. Without a scene the name is an empty string, and the tornado
 * position and object count are left out.
 */
#include "app/end_state.h"

#include <charconv>
#include <cstdio>

#include "game/figures.h"
#include "game/state_hash.h"
#include "platform/engine.h"
#include "platform/scene.h"

std::string json_escape(const std::string& s) {
    std::string out;
    // Unsigned, because a signed char would make UTF-8 bytes from 0x80 up negative, and they would
    // pass the c < 0x20 test below instead of being copied unchanged.
    for (unsigned char c : s) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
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

std::string json_number(double v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    // to_chars writes no terminating zero, so the string's end is taken from r.ptr.
    return std::string(buf, r.ptr);
}

std::string end_state_fields(engine::Engine& eng) {
    const std::string scene = eng.scene() ? eng.scene()->name() : "";
    std::string fields = ",\"scene\":\"" + json_escape(scene) +
                         "\",\"game_time\":" + json_number(eng.clock().game_time) +
                         ",\"quit\":" + (eng.quit_requested() ? "true" : "false");
    for (auto& [k, v] : game_figures()) fields += ",\"" + json_escape(k) + "\":" + json_number(v);
    // Where the player's tornado ended up, for scripted steering checks.
    if (engine::SceneObject* tornado = eng.scene() ? eng.scene()->find("Tornado") : nullptr) {
        const engine::Vec3 p = tornado->position();
        fields += ",\"tornado_position\":[" + json_number(p.x) + "," + json_number(p.y) + "," +
                  json_number(p.z) + "]";
    }
    if (eng.scene()) fields += ",\"objects\":" + std::to_string(eng.scene()->object_count());
    fields += ",\"state_hash\":\"" + state_hash_text(state_hash(eng)) +
              "\"";  // last, see game/state_hash.h
    return fields;
}
