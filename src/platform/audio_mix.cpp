/*
 * Shapes gain in two independent ways. PeakLimiter delays the stereo signal in a ring so the gain
 * can fall before a peak leaves, and keeps its state between process calls, so a stream may be cut
 * into blocks of any size. Duck stores a depth, a hold and a recovery, from which gain works out
 * the level for a given time.
 */
#include "platform/audio_mix.h"

#include <algorithm>
#include <cmath>

namespace engine {

// The ring holds lookahead_ + 1 frames: the one going out and those behind it. The look-ahead is
// at least 1 because process divides by it.
PeakLimiter::PeakLimiter(int rate, float ceiling_db, float lookahead_s, float release_s)
    : ceiling_(std::pow(10.0f, ceiling_db / 20.0f)),
      lookahead_(std::max(1, static_cast<int>(std::lround(lookahead_s * std::max(rate, 1))))),
      release_(std::exp(-1.0f / std::max(1.0f, release_s * static_cast<float>(std::max(rate, 1))))),
      delay_(static_cast<std::size_t>(lookahead_ + 1) * 2, 0.0f),
      need_(static_cast<std::size_t>(lookahead_ + 1), 1.0f) {}

void PeakLimiter::process(float* stereo, std::size_t frames) {
    const std::size_t ring = need_.size();
    const float L = static_cast<float>(lookahead_);
    for (std::size_t f = 0; f < frames; ++f) {
        float& l = stereo[2 * f];
        float& r = stereo[2 * f + 1];
        // A sample that is not a number is silenced rather than passed on.
        const float in_l = std::isfinite(l) ? l : 0.0f, in_r = std::isfinite(r) ? r : 0.0f;
        const float peak = std::max(std::abs(in_l), std::abs(in_r));
        const float need = peak > ceiling_ ? ceiling_ / peak : 1.0f;
        if (need < 1.0f) last_loud_ = written_;
        delay_[2 * head_] = in_l, delay_[2 * head_ + 1] = in_r;
        need_[head_] = need;
        const std::size_t out = (head_ + 1) % ring;  // the oldest frame: lookahead frames ago
        head_ = out;
        ++written_;

        // The frame going out may be only as loud as every frame within the
        // look-ahead allows, the gain ramping down towards each in time.
        float allowed = 1.0f;
        const long long out_index = written_ - static_cast<long long>(ring);
        if (last_loud_ >= out_index) {
            for (std::size_t k = 0; k < ring; ++k) {
                const float n = need_[(out + k) % ring];
                // k counts the frames until the loud one goes out. With n = 0.5 and L = 4 the
                // limit runs 1, 0.875, 0.75, 0.625 and reaches 0.5 just as that frame leaves.
                if (n < 1.0f)
                    allowed = std::min(allowed, n + (1.0f - n) * static_cast<float>(k) / L);
            }
        }
        // The gain drops at once to what is allowed, but rises gradually, the remaining reduction
        // shrinking by the factor release_ per frame.
        gain_ = std::min(allowed, 1.0f - (1.0f - gain_) * release_);
        l = delay_[2 * out] * gain_;
        r = delay_[2 * out + 1] * gain_;
    }
}

void Duck::trigger(double now, float to, double hold, double recover_s) {
    const float current = gain(now);
    if (to < current || now + hold > hold_until) {
        // Taking the lower level keeps a longer but milder trigger from making the gain jump up:
        // at 0.3, a request for 0.5 holds 0.3.
        depth = std::min(to, current);
        hold_until = now + hold;
        recover = std::max(1e-3, recover_s);
    }
}

float Duck::gain(double now) const {
    if (now <= hold_until) return depth;
    // With depth 0.4 and recover 2, the gain 1 s after the hold is 0.4 + 0.6 * 0.5 = 0.7.
    const double k = std::min(1.0, (now - hold_until) / recover);
    return static_cast<float>(depth + (1.0 - depth) * k);
}

}  // namespace engine
