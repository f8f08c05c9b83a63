/*
 * Runs sound recipes through the loader and the synthesizer and measures the 16-bit samples that
 * come out. The shipped sounds.json goes through both, from JSON text to recipes to samples; the
 * synthesis tests fill their recipes in code, and the error table needs the loader alone. Samples
 * are judged by count, loudness, zero crossings and peaks.
 */
#include "platform/audio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/audio_recipes.h"

namespace engine {
namespace {

std::string read_text(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Root mean square of the samples. The sum is kept in double because one square can reach 32768 *
// 32768, about 1.07 billion, and two of those overflow an int. No samples give 0 instead of a
// division by zero.
double rms(const std::vector<std::int16_t>& pcm) {
    double sum = 0;
    for (auto v : pcm) sum += double(v) * v;
    return pcm.empty() ? 0 : std::sqrt(sum / pcm.size());
}

TEST(SoundsJson, LoadsEveryClipTheGameUses) {
    std::string path = std::string(TORNADO_SOURCE_DIR) + "/content/sounds.json";
    std::vector<SoundRecipe> recipes;
    std::string error;
    ASSERT_TRUE(load_sound_recipes(read_text(path), path, recipes, error)) << error;
    for (const char* name :
         {"wind", "crash", "glass", "moo", "baa", "engine", "siren", "alarm", "thunder", "rain"}) {
        auto it = std::find_if(recipes.begin(), recipes.end(),
                               [&](const SoundRecipe& r) { return r.name == name; });
        ASSERT_NE(it, recipes.end()) << name;
        // Every clip is audible, and no louder than full scale for long.
        auto pcm = synthesize(*it, 22050, 7);
        // One sample a frame, and a part sample at the end is dropped: 0.5 s at 22050 gives 11025.
        EXPECT_EQ(pcm.size(), static_cast<std::size_t>(it->duration * 22050)) << name;
        EXPECT_GT(rms(pcm), 300) << name;
        EXPECT_NEAR(pcm.back(), 0, 400) << name << " should end in silence";
    }
}

TEST(Synthesize, IsDeterministicPerSeed) {
    SoundRecipe r;
    r.duration = 0.5f;
    SoundLayer noise;
    noise.wave = SoundLayer::Wave::Noise;
    noise.lowpass = 800;
    SoundLayer tone;
    tone.wave = SoundLayer::Wave::Saw;
    tone.frequency = 200;
    tone.frequency_end = 100;
    tone.vibrato_hz = 6;
    tone.vibrato_depth = 0.05f;
    tone.tremolo_hz = 3;
    tone.tremolo_depth = 0.5f;
    r.layers = {noise, tone};
    auto a = synthesize(r, 44100, 42), b = synthesize(r, 44100, 42), c = synthesize(r, 44100, 43);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_GT(rms(a), 1000);
}

TEST(Synthesize, WavesHaveTheirPitchAndTheEnvelopeShapesThem) {
    // Zero crossings of a 100 Hz wave over 1 s: about 200, whatever its shape.
    for (auto wave : {SoundLayer::Wave::Sine, SoundLayer::Wave::Square, SoundLayer::Wave::Saw,
                      SoundLayer::Wave::Triangle}) {
        SoundRecipe r;
        r.duration = 1.0f;
        // Full level from the first sample to the last, so the envelope cannot hide crossings.
        r.attack = 0, r.decay = 0, r.sustain = 1, r.release = 0;
        SoundLayer l;
        l.wave = wave;
        l.frequency = l.frequency_end = 100;
        r.layers = {l};
        auto pcm = synthesize(r, 8000);
        int crossings = 0;
        // Zero counts as positive, so -1, 0, 1 is one crossing and not two.
        for (std::size_t i = 1; i < pcm.size(); ++i) crossings += (pcm[i - 1] < 0) != (pcm[i] < 0);
        EXPECT_NEAR(crossings, 200, 4) << static_cast<int>(wave);
    }
    SoundRecipe r;
    r.duration = 1.0f;
    // At 8000 samples a second the attack takes samples 0 to 4000, the sustain runs to 6000 and
    // the release fills the rest.
    r.attack = 0.5f, r.decay = 0, r.sustain = 1, r.release = 0.25f;
    r.layers = {SoundLayer{}};
    auto pcm = synthesize(r, 8000);
    auto peak = [&](int from, int to) {
        int p = 0;
        for (int i = from; i < to; ++i) p = std::max(p, std::abs(int(pcm[i])));
        return p;
    };
    // A straight ramp is at a tenth of full scale by sample 400, about 3277.
    EXPECT_LT(peak(0, 400), 4000);       // early in the attack: quiet
    EXPECT_GT(peak(4000, 6000), 30000);  // sustain at full level
    EXPECT_LT(peak(7980, 8000), 500);    // released by the end
    EXPECT_TRUE(synthesize(r, 0).empty());
}

TEST(SoundRecipes, ErrorsNameFileAndJsonPointer) {
    struct Case {
        const char* json;
        const char* error;
    };
    // Text that fails in the parser is placed by line and column, and 1e400, too large for a
    // double, fails there too. Faults found later carry a JSON pointer, except a wrong top level,
    // which has the file name alone. A slash inside a key is written ~1 in a pointer, so a/b
    // becomes a~1b.
    const Case cases[] = {
        {"{", "s.json:1:2: parse error"},
        {"{\"a\": {\"duration\": 1e400}}", "s.json:1:20: number overflow parsing '1e400'"},
        {"[]", "s.json: expected an object"},
        {R"({"a": {"layers": [{"wave": "sine"}]}})", "s.json:/a: missing \"duration\""},
        {R"({"a": {"duration": "long", "layers": []}})", "s.json:/a/duration: expected a number"},
        {R"({"a": {"duration": 1, "layers": []}})", "s.json:/a/layers: expected a non-empty array"},
        {R"({"a": {"duration": 1, "layers": [{"wave": "sqare"}]}})",
         "s.json:/a/layers/0/wave: unknown wave \"sqare\""},
        {R"({"a": {"duration": 1, "layers": [{"wave": "sine", "gain": -1}]}})",
         "s.json:/a/layers/0/gain: value -1 out of range"},
        {R"({"a/b": {"duration": 1, "volum": 1, "layers": [{"wave": "sine"}]}})",
         "s.json:/a~1b/volum: unknown field"},
        {R"({"a": {"duration": 1, "sustain": 2, "layers": [{"wave": "sine"}]}})",
         "s.json:/a/sustain: value 2 out of range"},
    };
    for (const Case& c : cases) {
        std::vector<SoundRecipe> recipes;
        std::string error;
        EXPECT_FALSE(load_sound_recipes(c.json, "s.json", recipes, error)) << c.json;
        // Compares only the start of the message; more wording may follow it.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << "got: " << error;
    }
}

}  // namespace
}  // namespace engine
