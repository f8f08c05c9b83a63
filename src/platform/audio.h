// Sound as the game uses it: one-shot clips at world positions, a few loops
// under them (the tornado's wind, the rain), the HUD's own sounds and the
// music. Clips are synthesized from short recipes in content/sounds.json and
// sounds/; backends play them (OpenAL in the window build) or record them
// (headless).
#pragma once

#include <algorithm>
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
    // A tune: semitones above `frequency`, one every `step` seconds, round and
    // round; a note below kRest is a rest. With notes, `fade` shapes each note.
    std::vector<float> notes;
    float step = 0.25f;
    static constexpr float kRest = -99.0f;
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
    // Variety: this many takes of the recipe (each its own noise and a touch
    // of detuning), one picked at random at each play, played at a pitch drawn
    // within 1 ± pitch_spread, so a row of houses does not crash alike.
    int variants = 1;
    float pitch_spread = 0.0f;
    // A HUD sound that ducks the music for this many seconds (the pop-ups).
    float duck_music = 0.0f;
    // Another name for the clip `same_as` names (one music bed for several scenes).
    std::string same_as;
};

// The clip kinds the HUD and the menus play, and the music picked for a scene.
inline constexpr const char* kClickClip = "ui_click";
// "music SCENE" where the scene has a bed of its own, else this one.
inline constexpr const char* kMenuMusicClip = "music Menu";

// What a loop sounds like now. Whoever keeps one asks for it again whenever
// it changes; a volume of 0 stops it.
struct LoopSound {
    std::string clip;
    Vec3 position{0};
    float volume = 0.0f;           // 0..1 before the master volume; 0 stops it
    float pitch = 1.0f;            // playback rate, 0.5..2
    bool around_listener = false;  // heard the same in both ears wherever the listener is (rain)
    float reference_distance = 10.0f;  // metres within which it plays at full volume
    bool bed = false;                  // ducks for a moment under a loud one-shot (the wind)
};

// Renders a recipe to mono 16-bit PCM at `rate` Hz, deterministic for a given
// seed. Take `variant` (0 to variants - 1) is detuned a little and hisses with
// noise of its own.
std::vector<std::int16_t> synthesize(const SoundRecipe& recipe, int rate, std::uint32_t seed = 1,
                                     int variant = 0);

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    // Clips are registered once per content load, before any play.
    virtual void add_clip(const SoundRecipe& recipe) = 0;
    virtual void play(const std::string& clip, Vec3 position, float volume) = 0;
    // A HUD sound: the same in both ears wherever the listener is.
    virtual void play_hud(const std::string& clip, float volume) { (void)clip, (void)volume; }
    // The music bed (a looping clip; empty: none). A new clip fades in.
    virtual void set_music(const std::string& clip) { (void)clip; }
    // The music's own volume, 0 to 1, under the master volume.
    virtual void set_music_volume(float volume) { (void)volume; }
    // Whether a clip of that name is registered (aliases included).
    virtual bool has_clip(const std::string& clip) const {
        (void)clip;
        return false;
    }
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
    void play_hud(const std::string& clip, float volume) override {
        hud_plays.push_back({clip, Vec3(0), volume});
    }
    void set_music(const std::string& clip) override { music = clip; }
    void set_music_volume(float v) override { music_volume = v; }
    bool has_clip(const std::string& clip) const override {
        return std::find(clips.begin(), clips.end(), clip) != clips.end();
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
    std::vector<Play> hud_plays;
    std::map<std::string, LoopSound> loops;  // the loops playing now
    float master_volume = 1.0f;
    std::string music;
    float music_volume = 1.0f;
};

}  // namespace engine
