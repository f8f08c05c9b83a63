// The master stage of the game's mix: a look-ahead peak limiter that keeps
// every sample of the stereo output at or under its ceiling however many
// sounds pile up, and the short ducks that make room for a loud sound.
#pragma once

#include <cstddef>
#include <vector>

namespace engine {

// Gain reduction sets in over a few milliseconds before a peak (the output is
// delayed by that much) and lets go over a release time, so a crash on top of
// the wind is turned down smoothly instead of clipped.
class PeakLimiter {
  public:
    // Half a decibel under -1 dBFS, room for the peaks between samples that
    // a converter's smoothing brings out (true peak).
    static constexpr float kCeilingDb = -1.5f;

    explicit PeakLimiter(int rate, float ceiling_db = kCeilingDb, float lookahead_s = 0.005f,
                         float release_s = 0.15f);
    // Limits `frames` interleaved stereo frames in place; what comes out is
    // what went in `lookahead` frames earlier.
    void process(float* stereo, std::size_t frames);
    float ceiling() const { return ceiling_; }
    int lookahead() const { return lookahead_; }
    // The gain applied to the last frame out (1: untouched).
    float gain() const { return gain_; }

  private:
    float ceiling_;
    int lookahead_;
    float release_;             // per-frame factor by which the gap to full gain closes
    std::vector<float> delay_;  // lookahead + 1 stereo frames
    std::vector<float> need_;   // the gain each frame in the delay line allows
    std::size_t head_ = 0;      // where the next frame goes
    long long written_ = 0;     // frames taken in
    long long last_loud_ = -1;  // the newest frame that needed turning down
    float gain_ = 1.0f;
};

// A duck: a gain that drops to `depth` at once when triggered, holds, then
// eases back to 1 over `recover` seconds. Advanced by the samples mixed, so a
// render through the loopback device hears it exactly as a player does.
struct Duck {
    float depth = 1.0f;  // the gain while held
    double hold_until = 0, recover = 0.8;
    void trigger(double now, float to, double hold, double recover_s);
    float gain(double now) const;
};

}  // namespace engine
