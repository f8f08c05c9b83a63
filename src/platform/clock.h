// Game time: frame time, the fixed physics step and the global time scale.
#pragma once

#include <cstdint>

namespace engine {

struct Clock {
    float time_scale = 1.0f;
    float step_length = 0.02f;  // game seconds per physics step (project.json)
    int max_steps_per_frame = 8;
    double max_frame_real = 0.1;  // long frames are clamped to this

    double real_dt = 0.0;    // this frame, clamped
    float frame_dt = 0.0f;   // this frame in game time (real_dt * time_scale)
    double game_time = 0.0;  // game time at the current frame
    double step_time = 0.0;  // game time of the physics steps run so far
    double accumulator = 0.0;
    std::uint64_t frame = 0;  // frames begun
    std::uint64_t steps = 0;  // physics steps run
    bool in_step = false;

    // The time a routine waiting now counts from.
    double now() const { return in_step ? step_time : game_time; }
    // The current call's time step: the step length inside a step, else the frame's.
    float delta() const { return in_step ? step_length : frame_dt; }
};

}  // namespace engine
