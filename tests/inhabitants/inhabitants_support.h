// Helpers for the inhabitants tests: timelines of a heading, looking up the
// objects of the fixtures, switching strike volumes on for one frame.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "structures/structures_support.h"

namespace inhabitants_test {

using structures_test::count_named;
using structures_test::first_named;
using structures_test::now;
using structures_test::run;

// Runs until game time `t` (from the scene load).
inline void run_to(engine::Engine& e, double t) {
    if (t > now(e)) run(e, t - now(e));
}

// The game times at which an object's heading flipped (its right axis now
// points the other way), sampled each frame while running to `until`.
inline std::vector<double> flips_until(engine::Engine& e, const engine::ObjectHandle& o,
                                       double until, const std::function<void()>& each_frame = {}) {
    std::vector<double> out;
    float last = o ? o->right().x : 0;
    run(e, until - now(e), [&] {
        if (!o) return;
        const float x = o->right().x;
        if (x * last < 0) out.push_back(now(e));
        last = x;
        if (each_frame) each_frame();
    });
    return out;
}

// Switches `volume` on for one frame, then off again, so a contact begins and ends.
inline void strike(engine::Engine& e, const engine::ObjectHandle& volume) {
    volume->set_active(true);
    e.frame();
    e.frame();
    volume->set_active(false);
    e.frame();
}

}  // namespace inhabitants_test
