// Sound through OpenAL Soft. The game's mix is made on a loopback device:
// clips synthesized from the content's recipes, one-shots at world positions
// from a pool of sources (a take and a pitch picked at random for each), the
// loops (the tornado's wind, the rain), the HUD's sounds and the music, panned
// and falling off with distance from the listener. The mix goes through the
// master stage (ducks, a peak limiter at -1 dBFS) and is streamed to the output
// device. With no sound device the game runs silently after one warning; with
// no output at all (tests) the mix is rendered into memory, deterministically
// and faster than real time.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/audio.h"
#include "platform/audio_mix.h"

namespace engine {

class OpenAlAudio final : public AudioBackend {
  public:
    static constexpr int kSources = 48;
    // How loud the wind and the music stand in the mix before the master volume.
    static constexpr float kBedGain = 0.9f;
    static constexpr float kMusicGain = 0.22f;
    // With no wind bed under it (the menus) the music is what there is to hear: 6 dB up.
    static constexpr float kMusicAloneGain = 2.0f;
    // The whole mix going into the limiter: a level played through measures
    // about -16 LUFS at full volume.
    static constexpr float kMixGain = 1.5f;

    // Opens the default output device.
    OpenAlAudio();
    // No output device: the mix is rendered at `rate` Hz (stereo) by render().
    struct Loopback {
        int rate = 44100;
        std::uint32_t seed = 1;  // picks takes and pitches
    };
    explicit OpenAlAudio(Loopback loopback);
    ~OpenAlAudio() override;
    OpenAlAudio(const OpenAlAudio&) = delete;
    OpenAlAudio& operator=(const OpenAlAudio&) = delete;

    void add_clip(const SoundRecipe& recipe) override;
    void play(const std::string& clip, Vec3 position, float volume) override;
    void play_hud(const std::string& clip, float volume) override;
    void set_loop(const std::string& key, const LoopSound& sound) override;
    void set_music(const std::string& clip) override;
    void set_music_volume(float volume) override;
    bool has_clip(const std::string& clip) const override;
    void set_listener(Vec3 position, Quat rotation) override;
    void set_master_volume(float volume) override;
    // Keeps the output device fed with the mix (the window calls it each frame).
    void update() override;

    // False when running silently (no device).
    bool active() const { return mix_context_ != nullptr; }
    int rate() const { return rate_; }
    // Loopback only: mixes the next `frames` sample frames through the master
    // stage, interleaved stereo.
    std::vector<std::int16_t> render(int frames);
    // Sources playing right now, loops and music included.
    int playing() const;
    // Loops playing right now.
    int loops_playing() const;
    // The take and pitch of the last one-shot started.
    struct Started {
        std::string clip;
        int take = 0;
        float pitch = 1.0f;
    };
    const Started& last_started() const { return last_; }
    // The wind's duck and the music's, as heard now (1: none).
    float bed_duck() const;
    float music_duck() const;

  private:
    struct Clip {
        SoundRecipe recipe;           // synthesized when first played
        std::vector<unsigned> takes;  // a buffer per take
        float peak = 0;               // loudest sample, 0..1
        float pitch_spread = 0;
        float duck_music = 0;
    };
    bool start_mix(int rate);
    bool start_output();
    const Clip* clip(const std::string& name, bool warn);
    void synthesize_takes(Clip& c);
    unsigned take_source();
    void start_one_shot(unsigned source, const Clip& c, const std::string& name, float volume,
                        float gain_at_ear);
    void mix(float* stereo, int frames);
    void apply_ducks();
    void current() const;
    float random01();

    void* mix_device_ = nullptr;   // ALCdevice*, loopback
    void* mix_context_ = nullptr;  // ALCcontext*
    void* out_device_ = nullptr;   // the real output, null for render()
    void* out_context_ = nullptr;
    unsigned out_source_ = 0;
    std::vector<unsigned> out_buffers_;
    int rate_ = 44100;
    std::uint32_t random_ = 1;
    std::vector<unsigned> sources_;
    std::size_t next_source_ = 0;
    std::unordered_map<std::string, Clip> clips_;
    std::unordered_map<std::string, std::string> aliases_;
    struct Loop {
        unsigned source = 0;
        std::string clip;
        float volume = 0;
        bool bed = false;
    };
    std::unordered_map<std::string, Loop> loops_;
    unsigned music_source_ = 0;
    std::string music_clip_;
    float music_volume_ = 1.0f;
    double music_started_ = 0;
    Vec3 listener_{0};
    PeakLimiter limiter_{44100};
    double mixed_seconds_ = 0;  // the clock the ducks run on
    Duck bed_duck_, music_duck_;
    std::vector<float> scratch_;
    std::unordered_set<std::string> warned_;
    Started last_;
};

}  // namespace engine
