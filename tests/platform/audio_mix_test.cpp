// The master stage on its own: the limiter holds every sample at its ceiling
// whatever comes in and leaves a quiet mix as it was; a duck holds, then eases back.
#include "platform/audio_mix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace engine {
namespace {

std::vector<float> tone(float amplitude, int frames, float hz = 440, int rate = 48000) {
    std::vector<float> out(static_cast<std::size_t>(frames) * 2);
    for (int i = 0; i < frames; ++i)
        out[2 * i] = out[2 * i + 1] = amplitude * std::sin(6.2831853f * hz * i / rate);
    return out;
}

TEST(PeakLimiter, HoldsEverySampleAtTheCeiling) {
    for (float amplitude : {1.0f, 4.0f, 50.0f}) {
        PeakLimiter limiter(48000);
        auto pcm = tone(amplitude, 48000);
        pcm[2 * 30000] = 80.0f;  // a lone spike on top
        pcm[2 * 30001 + 1] = NAN;
        limiter.process(pcm.data(), 12000);  // in blocks, as the mixer feeds it
        limiter.process(pcm.data() + 2 * 12000, 36000);
        float peak = 0;
        for (float v : pcm) peak = std::max(peak, std::abs(v));
        EXPECT_LE(peak, limiter.ceiling() + 1e-6f) << amplitude;
        EXPECT_GT(peak, limiter.ceiling() * 0.9f) << amplitude << ": turned down, not silenced";
    }
    EXPECT_NEAR(20 * std::log10(PeakLimiter(48000).ceiling()), PeakLimiter::kCeilingDb, 1e-4);
}

TEST(PeakLimiter, LeavesAQuietMixAsItWasOnlyLater) {
    PeakLimiter limiter(48000);
    const auto in = tone(0.5f, 4800);
    auto out = in;
    limiter.process(out.data(), 4800);
    const std::size_t delay = static_cast<std::size_t>(limiter.lookahead()) * 2;
    for (std::size_t i = 0; i + delay < in.size(); ++i) ASSERT_FLOAT_EQ(out[i + delay], in[i]) << i;
    EXPECT_FLOAT_EQ(limiter.gain(), 1.0f);
}

TEST(Duck, HoldsThenEasesBack) {
    Duck d;
    EXPECT_FLOAT_EQ(d.gain(0), 1.0f);
    d.trigger(1.0, 0.5f, 0.25, 1.0);
    EXPECT_FLOAT_EQ(d.gain(1.2), 0.5f);
    EXPECT_NEAR(d.gain(1.75), 0.75f, 1e-5);
    EXPECT_FLOAT_EQ(d.gain(2.5), 1.0f);
    // A lighter duck while a deeper one holds does not lift it.
    d.trigger(3.0, 0.4f, 0.5, 1.0);
    d.trigger(3.1, 0.8f, 0.5, 1.0);
    EXPECT_FLOAT_EQ(d.gain(3.3), 0.4f);
}

}  // namespace
}  // namespace engine
