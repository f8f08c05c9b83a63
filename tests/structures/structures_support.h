// Helpers for the structures tests: counting copies by name, driving a
// kinematic volume through the scene frame by frame.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "platform/engine.h"
#include "platform/math.h"
#include "platform/scene.h"
#include "platform/scene_object.h"

namespace structures_test {

inline std::size_t count_named(engine::Engine& e, const std::string& name) {
    std::size_t n = 0;
    for (engine::SceneObject* o : e.scene()->all_objects())
        n += o->name() == name && !o->removing();
    return n;
}

inline engine::SceneObject* first_named(engine::Engine& e, const std::string& name) {
    for (engine::SceneObject* o : e.scene()->all_objects())
        if (o->name() == name && !o->removing()) return o;
    return nullptr;
}

inline double now(engine::Engine& e) {
    return e.clock().game_time;
}

// Moves `mover` in a straight line from `from` to `to` over `seconds`,
// placing it before each frame; `each_frame` runs after every frame.
inline void drive(engine::Engine& e, const engine::ObjectHandle& mover, engine::Vec3 from,
                  engine::Vec3 to, double seconds, const std::function<void()>& each_frame = {}) {
    const double dt = e.config().fixed_frame_seconds;
    for (double t = 0; t < seconds - 1e-9; t += dt) {
        if (engine::SceneObject* o = mover.get())
            o->set_position(from + (to - from) * static_cast<float>(t / seconds));
        e.frame(dt);
        if (each_frame) each_frame();
    }
}

// Runs frames for `seconds`, calling `each_frame` after every one.
inline void run(engine::Engine& e, double seconds, const std::function<void()>& each_frame = {}) {
    const double dt = e.config().fixed_frame_seconds;
    for (double t = 0; t < seconds - 1e-9; t += dt) {
        e.frame(dt);
        if (each_frame) each_frame();
    }
}

}  // namespace structures_test
