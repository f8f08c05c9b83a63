// Helpers shared by the tests of the player's units and views: objects by
// name (shown or hidden, as the menu tests find them), a press of a HUD button where it shows on
// screen, and exactly one physics step.
#pragma once

#include <cstdint>
#include <string>

#include "menus/menus_test_support.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "platform/ui/ui.h"

namespace units_test {

// The first object of the loaded scene with this name, active or not.
using menus_test::named;

// The pointer goes down on the middle of the HUD object `name` and comes up
// the frame after, as a tap on the button does.
inline void press_button(engine::Engine& e, const std::string& name) {
    engine::SceneObject* b = named(e, name);
    if (!b) return;
    const engine::ScreenBox box = b->get_component<engine::ScreenRect>()->box(e.screen_size());
    engine::RawInput in;
    in.pointer_held = true;
    in.pointer = (box.min + box.max) * 0.5f;
    e.set_raw_input(in);
    e.frame();
    e.set_raw_input(engine::RawInput{});
    e.frame();
}

// Frames until `n` more physics steps have run.
inline void steps(engine::Engine& e, int n = 1) {
    for (int i = 0; i < n; ++i) {
        const std::uint64_t before = e.clock().steps;
        while (e.clock().steps == before) e.frame();
    }
}

}  // namespace units_test
