// Test helpers: an engine on the game's content plus the test fixtures of
// tests/content, with an in-memory preference store and a fixed seed.
#pragma once

#include <memory>
#include <string>

#include "game/components.h"
#include "platform/content/content.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/scene_object.h"

namespace testing_support {

inline std::string test_content_dir() {
    return std::string(TORNADO_SOURCE_DIR) + "/tests/content";
}

inline engine::EngineConfig test_config(std::uint64_t seed = 1) {
    engine::EngineConfig c;
    c.content_dir = std::string(TORNADO_SOURCE_DIR) + "/content";
    c.overlay_dirs = {test_content_dir()};
    c.seed = seed;
    c.prefs_path = ":memory:";
    c.components = game_components();
    return c;
}

inline std::unique_ptr<engine::Engine> make_engine(std::uint64_t seed = 1) {
    return std::make_unique<engine::Engine>(test_config(seed));
}

// Loads a scene written inline in a test; fails the test on content errors.
inline bool load_inline_scene(engine::Engine& e, const std::string& name, const std::string& json,
                              std::string* errors_out = nullptr) {
    engine::ContentErrors errors;
    auto def = e.content().compile_scene_text(json, name + ".json", errors);
    if (errors_out) {
        errors_out->clear();
        for (auto& l : errors.lines) *errors_out += l + "\n";
    }
    if (!def) return false;
    def->name = name;
    e.load_scene_def(*def);
    return true;
}

// Frames of 1/60 s until `seconds` have passed.
inline void run_seconds(engine::Engine& e, double seconds) {
    e.run_for(seconds);
}

}  // namespace testing_support
