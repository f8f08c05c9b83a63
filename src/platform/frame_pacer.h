// Frame pacing where the buffer swap does not wait for the display (no vsync,
// a virtual display): after each frame the loop sleeps until the next frame
// is due at the cap's rate, so a game that could draw 240 frames a second
// draws 60 and leaves the cores alone. Where the display paces the swap, the
// frames already come that slowly and nothing is slept. A frame that ran late
// starts the count afresh instead of hurrying the next ones.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace engine {

class FramePacer {
  public:
    using Clock = std::chrono::steady_clock;
    // The clock and the sleep, replaceable for tests.
    std::function<Clock::time_point()> now = [] { return Clock::now(); };
    std::function<void(Clock::time_point)> sleep_until = [](Clock::time_point t) {
        std::this_thread::sleep_until(t);
    };

    // Frames a second; 0 (or less) is unlimited.
    void set_cap(int frames_per_second);
    int cap() const { return cap_; }
    // Called once a frame, after the swap: sleeps until the next frame is due.
    void pace();

  private:
    int cap_ = 60;
    Clock::time_point due_{};
};

}  // namespace engine
