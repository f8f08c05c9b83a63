// Turns sound recipes into PCM: oscillators and filtered noise under an ADSR
// envelope. Also reads the recipes from content.
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/audio.h"
#include "platform/audio_recipes.h"
#include "platform/json_parse.h"

namespace engine {

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr float kMaxDuration = 30.0f;  // no clip of ours is longer; caps bad content

// Small deterministic noise source (xorshift32); the same seed gives the same hiss.
struct Noise {
    std::uint32_t state;
    // Zero would stay zero through the shifts and XORs, and next() would return -1 for good, so a
    // zero seed is swapped for another constant.
    explicit Noise(std::uint32_t seed) : state(seed ? seed : 0x9E3779B9u) {}
    float next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Maps the 32-bit state onto -1..1: a state of 2^31 gives 0, and the very highest states
        // round up to exactly 1.
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

// Turns negatives, NaN and infinity into 0, so synthesize() can do its sums on a recipe that never
// went through the range checks of RecipeReader.
float non_negative(float v) {
    return std::isfinite(v) && v > 0 ? v : 0.0f;
}

// Envelope level at time t: attack ramp, decay to sustain, hold, then release
// so the clip ends silent at its duration.
float envelope(const SoundRecipe& r, float t, float duration) {
    float a = non_negative(r.attack), d = non_negative(r.decay), rel = non_negative(r.release);
    float sustain = std::clamp(std::isfinite(r.sustain) ? r.sustain : 0.0f, 0.0f, 1.0f);
    // Phases longer than the clip shrink together, so a short clip still
    // rises, falls and ends silent instead of vanishing.
    float total = a + d + rel;
    // Attack 0.2, decay 0.2 and release 0.4 in a 0.4 s clip add up to 0.8, so k is 0.5 and the
    // phases become 0.1, 0.1 and 0.2.
    if (total > duration && total > 0) {
        float k = duration / total;
        a *= k, d *= k, rel *= k;
    }
    float release_start = duration - rel;
    auto level = [&](float x) {
        // With a zero attack or decay its test is never true for x >= 0, so neither division meets
        // a zero. Halfway through a decay to sustain 0.5 the level is 0.75.
        if (x < a) return x / a;
        x -= a;
        if (x < d) return 1.0f + (sustain - 1.0f) * (x / d);
        return sustain;
    };
    if (t < release_start) return level(t);
    if (rel <= 0) return 0.0f;
    // The phases fit the clip by now, so attack and decay are over at release_start and the fall
    // begins at the sustain level: from 0.6 it is 0.3 halfway through the release and 0 at the
    // clip's end.
    return level(release_start) * (1.0f - (t - release_start) / rel);
}

// `phase` counts cycles and must lie in [0, 1), which the caller sees to by dropping whole turns.
// The triangle starts at 1, passes 0 at a quarter and reaches -1 at a half. Noise ignores the
// phase, so frequency and vibrato leave it unchanged.
float wave_value(SoundLayer::Wave wave, double phase, Noise& noise) {
    switch (wave) {
        case SoundLayer::Wave::Sine:
            return static_cast<float>(std::sin(kTwoPi * phase));
        case SoundLayer::Wave::Square:
            return phase < 0.5 ? 1.0f : -1.0f;
        case SoundLayer::Wave::Saw:
            return static_cast<float>(2.0 * phase - 1.0);
        case SoundLayer::Wave::Triangle:
            return static_cast<float>(4.0 * std::abs(phase - 0.5) - 1.0);
        case SoundLayer::Wave::Noise:
            return noise.next();
    }
    return 0.0f;
}

}  // namespace

// Adds up all layers in a float buffer first, then folds the loop's tail, and only at the end
// applies envelope and volume and converts to 16 bits, so layers may pass full scale on the way.
// The same recipe, rate, seed and variant give the same samples.
std::vector<std::int16_t> synthesize(const SoundRecipe& recipe, int rate, std::uint32_t seed,
                                     int variant) {
    if (rate <= 0) return {};
    // Each take is its own: other noise, and tones a few cents apart around the recipe's.
    const int takes = std::max(1, recipe.variants);
    // A variant out of range becomes the nearest take. With three takes the tones are scaled by
    // 0.97, 1 and 1.03; with one, detune is exactly 1. Take 0 keeps the seed as given.
    variant = std::clamp(variant, 0, takes - 1);
    seed += static_cast<std::uint32_t>(variant) * 7919u;
    const double detune = 1.0 + 0.03 * (variant - (takes - 1) / 2.0);
    float duration = std::min(non_negative(recipe.duration), kMaxDuration);
    auto count = static_cast<std::size_t>(duration * static_cast<float>(rate));
    // A loop is rendered a little past its end; that tail is blended into its
    // start, so the last sample runs on into the first without a click.
    const std::size_t overlap =
        recipe.loop ? std::min(count / 4, static_cast<std::size_t>(rate / 2)) : 0;
    // The tail is at most a quarter of the clip and at most half a second: at 44100 Hz a 1 s loop
    // gets 11025 extra samples, a 4 s loop 22050.
    std::vector<float> mix(count + overlap, 0.0f);
    const double dt = 1.0 / rate;

    for (std::size_t li = 0; li < recipe.layers.size(); ++li) {
        const SoundLayer& layer = recipe.layers[li];
        // The layer's index goes into the seed so that two noise layers of one clip don't carry
        // the same hiss. The products may wrap, which is well defined for unsigned numbers.
        Noise noise(seed * 2654435761u + static_cast<std::uint32_t>(li) * 40503u + 1u);
        double phase = 0;
        float low = 0;
        // An alpha of 1 makes `low` equal to the input, so a layer without a lowpass goes through
        // the same filter line unchanged.
        float alpha = 1.0f;
        if (layer.lowpass > 0 && std::isfinite(layer.lowpass)) {
            // One-pole filter coefficient for this sample rate: a 1000 Hz lowpass at 44100 Hz
            // gives about 0.133, the share of the gap to the input that closes with each sample.
            alpha = 1.0f - static_cast<float>(std::exp(-kTwoPi * layer.lowpass * dt));
        }
        const float f0 = non_negative(layer.frequency) * static_cast<float>(detune);
        const float f1 = non_negative(layer.frequency_end) * static_cast<float>(detune);
        const bool tune = !layer.notes.empty();
        // The lower bound keeps the division by `step` valid and leaves room for the two 5 ms
        // ramps of each note.
        const double step = std::max(0.02, static_cast<double>(layer.step));
        float gain = non_negative(layer.gain);
        const double delay = non_negative(layer.delay), fade = non_negative(layer.fade);
        for (std::size_t i = 0; i < mix.size(); ++i) {
            double t = static_cast<double>(i) * dt;
            // Nothing advances during the delay, neither phase nor noise nor filter, so the layer
            // starts from phase 0 when its delay is over.
            if (t < delay) continue;
            // The tail of a loop lies past `duration`; the cap holds the sweep at its end
            // frequency there. A sweep from 400 to 200 Hz is at 300 Hz halfway.
            double progress = duration > 0 ? std::min(1.0, t / duration) : 0;
            double freq = f0 + (f1 - f0) * progress;
            float note_level = 1.0f;
            if (tune) {
                // Which note sounds now, and how far into it: each note sets in
                // and ends over a few milliseconds so the tune never clicks.
                const double into = t - delay;
                // The notes repeat from the first when they run out: with four notes of 0.25 s,
                // 1.1 s in gives index 4, which is note 0 again, 0.1 s into it.
                const auto index = static_cast<std::size_t>(into / step);
                const double at = into - static_cast<double>(index) * step;
                const float note = layer.notes[index % layer.notes.size()];
                // A rest only mutes: the oscillator and filter run on beneath it, and it takes up
                // one step like a sounding note.
                if (note <= SoundLayer::kRest) {
                    note_level = 0.0f;
                } else {
                    // Notes are semitones above or below f0 and replace the sweep: 12 doubles the
                    // frequency, -12 halves it, and 7 on 220 Hz gives about 329.6 Hz.
                    freq = f0 * std::pow(2.0, note / 12.0);
                    note_level =
                        static_cast<float>(std::min({1.0, at / 0.005, (step - at) / 0.005}));
                    // In a tune the fade starts afresh with each note, falling to about 0.37 after
                    // `fade` seconds; without notes it runs once, counted from the end of the
                    // delay.
                    if (fade > 0) note_level *= static_cast<float>(std::exp(-at / fade));
                }
            }
            if (layer.vibrato_depth != 0 && layer.vibrato_hz > 0)
                freq *= 1.0 + layer.vibrato_depth * std::sin(kTwoPi * layer.vibrato_hz * t);
            float x = wave_value(layer.wave, phase, noise);
            // The phase is summed step by step instead of computed from t, so a sweep, vibrato or
            // new note changes the wave's speed without making it jump.
            phase += std::max(0.0, freq) * dt;
            phase -= std::floor(phase);
            // Filtering comes before the gain, tremolo and note ramps, so the lowpass doesn't
            // smear those level changes.
            low += alpha * (x - low);
            float amp = gain;
            // Tremolo only turns the layer down: with depth 0.4 the factor swings between 1 and
            // 0.6. Depth is capped at 1, since more would make the factor negative.
            if (layer.tremolo_depth > 0 && layer.tremolo_hz > 0) {
                float depth = std::min(layer.tremolo_depth, 1.0f);
                amp *=
                    1.0f - depth * 0.5f *
                               (1.0f + static_cast<float>(std::sin(kTwoPi * layer.tremolo_hz * t)));
            }
            if (fade > 0 && !tune) amp *= static_cast<float>(std::exp(-(t - delay) / fade));
            mix[i] += low * amp * note_level;
        }
    }
    // At i = 0 the start is wholly mix[count], the sample that follows the loop's last one.
    // Halfway both parts weigh about 0.71, and the squares of the weights add up to 1 throughout.
    for (std::size_t i = 0; i < overlap; ++i) {
        // Equal-power blend: the head rises as the continued tail falls away.
        float w = static_cast<float>(i) / static_cast<float>(overlap);
        mix[i] = mix[i] * std::sqrt(w) + mix[count + i] * std::sqrt(1.0f - w);
    }

    // Only `count` samples are kept; the tail has done its work in the blend.
    std::vector<std::int16_t> out(count);
    float volume = non_negative(recipe.volume);
    for (std::size_t i = 0; i < count; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(rate);
        // A loop gets no envelope, as its attack and release would be heard again on every round.
        float level = recipe.loop ? 1.0f : envelope(recipe, t, duration);
        // Layers can add up past full scale, and the clamp must come before the conversion so that
        // the result fits 16 bits: -1 becomes -32767 and 1 becomes 32767.
        float v = std::clamp(mix[i] * level * volume, -1.0f, 1.0f);
        out[i] = static_cast<std::int16_t>(std::lround(v * 32767.0f));
    }
    return out;
}

namespace {

using nlohmann::json;

// Escapes a key for use in a JSON pointer, where '/' separates the parts: "a/b~c" becomes
// "a~1b~0c". Going character by character keeps an escape from being escaped again.
std::string pointer_token(const std::string& key) {
    std::string out;
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

// The methods return false once fail() has set `error`, and callers pass that straight up, so the
// first problem found is the one reported. It holds references only: the file name and error
// string must outlive it.
struct RecipeReader {
    const std::string& file;
    std::string& error;

    bool fail(const std::string& where, const std::string& what) {
        error = file + (where.empty() ? "" : ":" + where) + ": " + what;
        return false;
    }

    // Reads an optional number field within [lo, hi].
    bool number(const json& obj, const std::string& where, const char* key, float& out, float lo,
                float hi) {
        auto it = obj.find(key);
        // A missing field counts as success and leaves `out` at its default, so required fields
        // need their own check by the caller.
        if (it == obj.end()) return true;
        std::string at = where + "/" + key;
        if (!it->is_number())
            return fail(at, std::string("expected a number, got ") + it->type_name());
        double v = it->get<double>();
        // Checked as a double, before narrowing to float could round the value or overflow.
        if (!std::isfinite(v) || v < lo || v > hi) {
            return fail(at, std::string("value ") + it->dump() + " out of range [" +
                                json(lo).dump() + ", " + json(hi).dump() + "]");
        }
        out = static_cast<float>(v);
        return true;
    }

    // Without this a misspelt field would pass unnoticed, because number() takes a missing field
    // as fine.
    bool only_keys(const json& obj, const std::string& where,
                   std::initializer_list<const char*> keys) {
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            bool known =
                std::any_of(keys.begin(), keys.end(), [&](const char* k) { return it.key() == k; });
            if (!known) return fail(where + "/" + pointer_token(it.key()), "unknown field");
        }
        return true;
    }

    bool layer(const json& obj, const std::string& where, SoundLayer& out) {
        if (!obj.is_object()) return fail(where, "a layer must be an object");
        if (!only_keys(
                obj, where,
                {"wave", "frequency", "frequency_end", "gain", "lowpass", "vibrato_hz",
                 "vibrato_depth", "tremolo_hz", "tremolo_depth", "delay", "fade", "notes", "step"}))
            return false;
        if (auto notes = obj.find("notes"); notes != obj.end()) {
            if (!notes->is_array() || notes->empty())
                return fail(where + "/notes",
                            "expected a non-empty array of semitones (null for a rest)");
            for (std::size_t i = 0; i < notes->size(); ++i) {
                const json& n = (*notes)[i];
                if (n.is_null()) {
                    out.notes.push_back(SoundLayer::kRest);
                    continue;
                }
                if (!n.is_number() || !std::isfinite(n.get<double>()) ||
                    std::abs(n.get<double>()) > 60)
                    return fail(where + "/notes/" + std::to_string(i),
                                "expected semitones from -60 to 60, or null for a rest");
                out.notes.push_back(n.get<float>());
            }
            // The step is read only beside notes; a step alone is refused below, as it would have
            // no effect.
            if (!number(obj, where, "step", out.step, 0.02f, 10.0f)) return false;
        } else if (obj.contains("step")) {
            return fail(where + "/step", "a step needs notes");
        }
        auto w = obj.find("wave");
        if (w == obj.end()) return fail(where, "missing \"wave\"");
        if (!w->is_string()) return fail(where + "/wave", "expected a string");
        static const std::pair<const char*, SoundLayer::Wave> kWaves[] = {
            {"sine", SoundLayer::Wave::Sine},
            {"square", SoundLayer::Wave::Square},
            {"saw", SoundLayer::Wave::Saw},
            {"triangle", SoundLayer::Wave::Triangle},
            {"noise", SoundLayer::Wave::Noise}};
        bool found = false;
        for (auto& [name, wave] : kWaves) {
            if (*w == name) out.wave = wave, found = true;
        }
        if (!found)
            return fail(where + "/wave", std::string("unknown wave ") + w->dump() +
                                             " (sine, square, saw, triangle, noise)");
        bool has_end = obj.contains("frequency_end");
        // The order matters: frequency_end takes over the frequency just read, and only then may
        // its own field replace it.
        if (!number(obj, where, "frequency", out.frequency, 0.0f, 20000.0f)) return false;
        out.frequency_end = out.frequency;  // no sweep unless asked for
        if (has_end && !number(obj, where, "frequency_end", out.frequency_end, 0.0f, 20000.0f))
            return false;
        return number(obj, where, "gain", out.gain, 0.0f, 4.0f) &&
               number(obj, where, "lowpass", out.lowpass, 0.0f, 20000.0f) &&
               number(obj, where, "vibrato_hz", out.vibrato_hz, 0.0f, 100.0f) &&
               number(obj, where, "vibrato_depth", out.vibrato_depth, 0.0f, 1.0f) &&
               number(obj, where, "tremolo_hz", out.tremolo_hz, 0.0f, 100.0f) &&
               number(obj, where, "tremolo_depth", out.tremolo_depth, 0.0f, 1.0f) &&
               number(obj, where, "delay", out.delay, 0.0f, kMaxDuration) &&
               number(obj, where, "fade", out.fade, 0.0f, kMaxDuration);
    }

    bool recipe(const json& obj, const std::string& where, SoundRecipe& out) {
        if (!obj.is_object()) return fail(where, "a sound must be an object");
        // An alias ends here with just its name and target, before the checks for duration and
        // layers that it could not pass.
        if (auto same = obj.find("same_as"); same != obj.end()) {
            if (!same->is_string() || same->get<std::string>().empty())
                return fail(where + "/same_as", "expected the name of another clip");
            if (obj.size() != 1)
                return fail(where, "a clip that is \"same_as\" another has no fields of its own");
            out.same_as = same->get<std::string>();
            return true;
        }
        if (!only_keys(obj, where,
                       {"duration", "attack", "decay", "sustain", "release", "volume", "layers",
                        "loop", "variants", "pitch_spread", "duck_music"}))
            return false;
        if (auto v = obj.find("variants"); v != obj.end()) {
            // The type is tested first, so get<int>() is reached only for integers; 2.0 is refused
            // because JSON reads it as a float.
            if (!v->is_number_integer() || v->get<int>() < 1 || v->get<int>() > 4)
                return fail(where + "/variants", "expected a whole number of takes from 1 to 4");
            out.variants = v->get<int>();
        }
        if (!number(obj, where, "pitch_spread", out.pitch_spread, 0.0f, 0.25f) ||
            !number(obj, where, "duck_music", out.duck_music, 0.0f, 10.0f))
            return false;
        if (auto loop = obj.find("loop"); loop != obj.end()) {
            if (!loop->is_boolean())
                return fail(where + "/loop",
                            std::string("expected true or false, got ") + loop->type_name());
            out.loop = loop->get<bool>();
        }
        if (!obj.contains("duration")) return fail(where, "missing \"duration\"");
        if (!number(obj, where, "duration", out.duration, 0.001f, kMaxDuration) ||
            !number(obj, where, "attack", out.attack, 0.0f, kMaxDuration) ||
            !number(obj, where, "decay", out.decay, 0.0f, kMaxDuration) ||
            !number(obj, where, "sustain", out.sustain, 0.0f, 1.0f) ||
            !number(obj, where, "release", out.release, 0.0f, kMaxDuration) ||
            !number(obj, where, "volume", out.volume, 0.0f, 4.0f))
            return false;
        auto layers = obj.find("layers");
        if (layers == obj.end()) return fail(where, "missing \"layers\"");
        if (!layers->is_array() || layers->empty())
            return fail(where + "/layers", "expected a non-empty array of layers");
        for (std::size_t i = 0; i < layers->size(); ++i) {
            // A fresh layer each turn, so fields left out take the defaults and not the previous
            // layer's values.
            SoundLayer l;
            if (!layer((*layers)[i], where + "/layers/" + std::to_string(i), l)) return false;
            out.layers.push_back(l);
        }
        return true;
    }
};

}  // namespace

bool load_sound_recipes(const std::string& json_text, const std::string& file_name,
                        std::vector<SoundRecipe>& recipes, std::string& error) {
    json doc;
    if (!parse_json_text(json_text, file_name, doc, error)) return false;
    RecipeReader reader{file_name, error};
    if (!doc.is_object()) return reader.fail("", "expected an object mapping clip names to sounds");
    // Recipes gather in a local list and replace the caller's only at the very end, so a failed
    // load leaves `recipes` as it was.
    std::vector<SoundRecipe> out;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        SoundRecipe r;
        r.name = it.key();
        if (r.name.empty()) return reader.fail("/", "a clip name must not be empty");
        if (!reader.recipe(it.value(), std::string("/") + pointer_token(it.key()), r)) return false;
        out.push_back(std::move(r));
    }
    // Done in a second pass because an alias may name a clip that comes later. The target must
    // have a recipe of its own, which rules out chains, circles and a clip naming itself.
    for (const SoundRecipe& r : out) {
        if (r.same_as.empty()) continue;
        auto target = std::find_if(out.begin(), out.end(),
                                   [&](const SoundRecipe& o) { return o.name == r.same_as; });
        if (target == out.end() || !target->same_as.empty())
            return reader.fail("/" + pointer_token(r.name) + "/same_as",
                               "no clip \"" + r.same_as + "\" with a recipe in this file");
    }
    recipes = std::move(out);
    return true;
}

}  // namespace engine
