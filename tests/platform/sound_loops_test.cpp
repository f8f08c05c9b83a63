// The sound recipes of content/sounds/: every clip reads and sounds; loops
// run seamlessly from their end into their start; layers that set in late
// are silent until then, and fading layers die away.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/audio.h"
#include "platform/audio_recipes.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Root mean square of the samples in [from, to), or 0 for an empty range; to must not go past the
// end. The products are summed as doubles, because a few full-scale squares of about 1.07e9 would
// overflow an int.
double rms(const std::vector<std::int16_t>& pcm, std::size_t from, std::size_t to) {
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += double(pcm[i]) * pcm[i];
    return to > from ? std::sqrt(sum / double(to - from)) : 0;
}

TEST(SoundFolder, EveryClipReadsAndSounds) {
    int files = 0;
    for (const auto& entry :
         fs::directory_iterator(fs::path(TORNADO_SOURCE_DIR) / "content" / "sounds")) {
        if (entry.path().extension() != ".json") continue;
        ++files;
        std::ifstream in(entry.path());
        std::stringstream ss;
        ss << in.rdbuf();
        std::vector<SoundRecipe> recipes;
        std::string error;
        ASSERT_TRUE(load_sound_recipes(ss.str(), entry.path().string(), recipes, error)) << error;
        for (const SoundRecipe& r : recipes) {
            if (!r.same_as.empty())
                continue;  // another name for a clip of the file (checked on load)
            auto pcm = synthesize(r, 22050, 7);
            // The cast drops a fraction of a sample, so the synthesizer has to round down as well:
            // 1.5 s gives 33075 samples.
            ASSERT_EQ(pcm.size(), static_cast<std::size_t>(r.duration * 22050)) << r.name;
            EXPECT_GT(rms(pcm, 0, pcm.size()), 300) << r.name;
            std::size_t clipped = 0;
            // Widening to int first lets -32768 be negated, so both ends of the range count as
            // clipped. For 33075 samples the limit is 33075 / 100 = 330, so up to 329 may clip.
            for (auto v : pcm) clipped += std::abs(int(v)) >= 32767;
            EXPECT_LT(clipped, pcm.size() / 100) << r.name << " should not sit at full scale";
            if (r.loop) {
                // The end runs on into the start: no bigger step than the sound takes anywhere.
                int biggest = 0;
                // The largest step between neighbours is the yardstick for the join, so a noisy
                // clip is allowed a rougher join than a smooth one.
                for (std::size_t i = 1; i < pcm.size(); ++i)
                    biggest = std::max(biggest, std::abs(pcm[i] - pcm[i - 1]));
                EXPECT_LE(std::abs(pcm.front() - pcm.back()), biggest) << r.name;
            } else {
                EXPECT_NEAR(pcm.back(), 0, 400) << r.name << " should end in silence";
            }
        }
    }
    // A folder with no recipes would otherwise pass without checking a clip.
    EXPECT_GE(files, 2);
}

TEST(Synthesize, LoopJoinsItsEndToItsStart) {
    SoundRecipe r;
    r.duration = 1.0f;
    r.loop = true;
    SoundLayer noise;
    noise.wave = SoundLayer::Wave::Noise;
    noise.lowpass = 300;
    r.layers = {noise};
    auto pcm = synthesize(r, 8000, 3);
    // Low-passed noise moves little from sample to sample; so must the join.
    double step = 0;
    // This is the average step and not the largest, so the join below may be up to six times an
    // ordinary step.
    for (std::size_t i = 1; i < pcm.size(); ++i) step += std::abs(pcm[i] - pcm[i - 1]);
    step /= double(pcm.size() - 1);
    EXPECT_LT(std::abs(pcm.front() - pcm.back()), 6 * step);
    // The same recipe without the loop has to start near 0, which shows that the loop flag changes
    // how the start is made.
    r.loop = false;
    auto plain = synthesize(r, 8000, 3);
    EXPECT_NEAR(plain.front(), 0, 1) << "a one-shot starts from its envelope's silence";
}

TEST(Synthesize, LateLayersWaitAndFadingLayersDie) {
    SoundRecipe r;
    r.duration = 2.0f;
    // A flat envelope at full level leaves the layer's own delay or fade as the cause of a change
    // in loudness.
    r.attack = 0, r.decay = 0, r.sustain = 1, r.release = 0;
    SoundLayer late;
    late.frequency = late.frequency_end = 300;
    late.delay = 1.0f;
    r.layers = {late};
    auto pcm = synthesize(r, 8000, 1);
    // The layer sets in at 1 s, which is sample 8000. Both windows stay 100 samples away from it,
    // so the exact sample of the onset does not matter.
    EXPECT_EQ(rms(pcm, 0, 7900), 0);
    EXPECT_GT(rms(pcm, 8100, 16000), 5000);
    SoundLayer fading;
    fading.frequency = fading.frequency_end = 300;
    fading.fade = 0.2f;
    r.layers = {fading};
    pcm = synthesize(r, 8000, 1);
    // Compares the first 0.1 s with the 0.1 s that starts at 1 s, five times the fade of 0.2
    // later.
    EXPECT_GT(rms(pcm, 0, 800), 20 * rms(pcm, 8000, 8800));
}

TEST(SoundRecipes, BadLoopAndLayerTimesNameTheirPlace) {
    std::vector<SoundRecipe> out;
    std::string error;
    EXPECT_FALSE(
        load_sound_recipes(R"({"a": {"duration": 1, "loop": "yes", "layers": [{"wave": "sine"}]}})",
                           "s.json", out, error));
    // The message gives the file and then the path to the value inside it; for a layer the path
    // holds its index, counted from 0, as in the second case.
    EXPECT_EQ(error, "s.json:/a/loop: expected true or false, got string");
    EXPECT_FALSE(
        load_sound_recipes(R"({"a": {"duration": 1, "layers": [{"wave": "sine", "delay": -1}]}})",
                           "s.json", out, error));
    EXPECT_EQ(error, "s.json:/a/layers/0/delay: value -1 out of range [0.0, 30.0]");
}

}  // namespace
}  // namespace engine
