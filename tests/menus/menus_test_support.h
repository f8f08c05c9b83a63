// Helpers shared by the menu tests: objects by name (shown or hidden) and
// whether a scene load was asked for.
#pragma once

#include <string>

#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/scene_object.h"

namespace menus_test {

// The first object of the loaded scene with this name, active or not.
inline engine::SceneObject* named(engine::Engine& e, const std::string& name) {
    for (engine::SceneObject* o : e.scene()->all_objects())
        if (o->name() == name) return o;
    return nullptr;
}

// Level scenes may not exist yet: a request for one either loaded it or was
// refused with a warning that names it.
inline bool load_requested(engine::Engine& e, const std::string& scene) {
    if (!e.scene_loads().empty() && e.scene_loads().back().scene == scene) return true;
    const std::string refused = "cannot load scene \"" + scene + "\"";
    for (const auto& l : e.log_lines())
        if (l.warning && l.text.find(refused) != std::string::npos) return true;
    return false;
}

// The device back key goes down in the coming frame.
inline void press_back(engine::Engine& e) {
    engine::RawInput in;
    in.back_pressed = true;
    e.set_raw_input(in);
}

}  // namespace menus_test
