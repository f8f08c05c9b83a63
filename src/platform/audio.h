// Sound as the game uses it: one-shot clips at world positions, and a few
// loops under them (the tornado's wind, the rain). Clips are synthesized from
// short recipes in content/sounds.json and sounds/; backends play them (OpenAL
// in the window build) or record them (headless).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/math.h"

namespace engine {

// A recipe: layered oscillators and noise shaped by an envelope. Kept small on
// purpose; every sound of the game is one of these.
struct SoundLayer {
    enum class Wave : std::uint8_t { Sine, Square, Saw, Triangle, Noise } wave = Wave::Sine;
    float frequency = 440.0f;      // Hz at the start (ignored for noise)
    float frequency_end = 440.0f;  // Hz at the end: a sweep
    float gain = 1.0f;
    float lowpass = 0.0f;  // 0: off; else cut-off in Hz (one-pole), for noise colour
    float vibrato_hz = 0.0f, vibrato_depth = 0.0f;  // depth as a fraction of frequency
    float tremolo_hz = 0.0f, tremolo_depth = 0.0f;  // depth 0..1
    float delay = 0.0f;  // seconds of silence before the layer sets in (a rumble after a crack)
    float fade = 0.0f;   // 0: none; else seconds for the layer to die to a third (a ringing pane)
};

struct SoundRecipe {
    std::string name;
    float duration = 1.0f;                                               // seconds
    float attack = 0.01f, decay = 0.1f, sustain = 0.8f, release = 0.2f;  // ADSR, seconds and level
    std::vector<SoundLayer> layers;
    float volume = 1.0f;
    // A loop: no envelope, and the end runs seamlessly into the start, so the
    // clip can repeat for as long as it is asked for.
    bool loop = false;
};

// What a loop sounds like now. Whoever keeps one asks for it again whenever
// it changes; a volume of 0 stops it.
struct LoopSound {
    std::string clip;
    Vec3 position{0};
    float volume = 0.0f;           // 0..1 before the master volume; 0 stops it
    float pitch = 1.0f;            // playback rate, 0.5..2
    bool around_listener = false;  // heard the same in both ears wherever the listener is (rain)
    float reference_distance = 10.0f;  // metres within which it plays at full volume
};

// Renders a recipe to mono 16-bit PCM at `rate` Hz, deterministic for a given seed.
std::vector<std::int16_t> synthesize(const SoundRecipe& recipe, int rate, std::uint32_t seed = 1);

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    // Clips are registered once per content load, before any play.
    virtual void add_clip(const SoundRecipe& recipe) = 0;
    virtual void play(const std::string& clip, Vec3 position, float volume) = 0;
    // Starts, changes or (volume 0) stops the loop kept under `key`. Loops
    // play on sources of their own, so one-shots never cut them off.
    virtual void set_loop(const std::string& key, const LoopSound& sound) {
        (void)key, (void)sound;
    }
    virtual void set_listener(Vec3 position, Quat rotation) = 0;
    virtual void set_master_volume(float volume) = 0;
    virtual void update() {}
};

// Records every play; what tests and the headless runner use.
class RecordingAudio final : public AudioBackend {
  public:
    struct Play {
        std::string clip;
        Vec3 position;
        float volume;
    };
    void add_clip(const SoundRecipe& recipe) override { clips.push_back(recipe.name); }
    void play(const std::string& clip, Vec3 position, float volume) override {
        plays.push_back({clip, position, volume});
    }
    void set_loop(const std::string& key, const LoopSound& sound) override {
        if (sound.volume > 0)
            loops[key] = sound;
        else
            loops.erase(key);
    }
    void set_listener(Vec3, Quat) override {}
    void set_master_volume(float v) override { master_volume = v; }

    std::vector<std::string> clips;
    std::vector<Play> plays;
    std::map<std::string, LoopSound> loops;  // the loops playing now
    float master_volume = 1.0f;
};

}  // namespace engine
