#include "platform/frame_pacer.h"

namespace engine {

void FramePacer::set_cap(int frames_per_second) {
    if (frames_per_second == cap_) return;
    cap_ = frames_per_second > 0 ? frames_per_second : 0;
    due_ = {};
}

void FramePacer::pace() {
    if (cap_ <= 0) return;
    const auto period =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / cap_));
    const Clock::time_point t = now();
    if (due_ == Clock::time_point{} || t > due_ + period) {
        due_ = t + period;  // the first frame, or one that ran a whole frame late
        return;
    }
    if (t < due_) sleep_until(due_);
    due_ += period;
}

}  // namespace engine
