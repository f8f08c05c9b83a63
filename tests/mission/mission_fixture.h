// Loads the mission test level (a "COUNTDOWNcontrol" with its HUD) with the
// controller's designer fields changed per test, and reads what the HUD shows.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "mission/countdown.h"
#include "platform/ui/ui.h"
#include "support/test_engine.h"

namespace mission_test {

inline nlohmann::json fixture_scene(const std::string& name = "test_mission_countdown") {
    std::ifstream in(std::string(TORNADO_SOURCE_DIR) + "/tests/content/scenes/" + name + ".json");
    std::stringstream ss;
    ss << in.rdbuf();
    return nlohmann::json::parse(ss.str());
}

// The level with `controller` merged over the Countdown's fields (e.g. {"L1": false, "L5": true}).
inline void load_level(engine::Engine& e, const nlohmann::json& controller,
                       nlohmann::json scene = fixture_scene()) {
    for (auto& o : scene["objects"])
        if (o["name"] == "COUNTDOWNcontrol")
            for (auto& [k, v] : controller.items()) o["components"][0][k] = v;
    std::string errors;
    ASSERT_TRUE(testing_support::load_inline_scene(e, "test_mission_level", scene.dump(), &errors))
        << errors;
}

inline Countdown& controller(engine::Engine& e) {
    return *e.scene()->find("COUNTDOWNcontrol")->get_component<Countdown>();
}

inline std::string text_of(engine::Engine& e, const std::string& name) {
    auto* o = e.scene()->find(name);
    auto* l = o ? o->get_component<engine::Label>() : nullptr;
    return l ? l->text : "<none>";
}

inline int loads_of(const engine::Engine& e, const std::string& scene) {
    int n = 0;
    for (auto& l : e.scene_loads()) n += l.scene == scene;
    return n;
}

inline int log_count(const engine::Engine& e, const std::string& line) {
    int n = 0;
    for (auto& l : e.log_lines()) n += !l.warning && l.text == line;
    return n;
}

}  // namespace mission_test
