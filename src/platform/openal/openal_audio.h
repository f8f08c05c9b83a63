// Sound through OpenAL Soft: clips synthesized from the content's recipes,
// played one-shot at world positions from a pool of sources, over the loops
// (the tornado's wind, the rain), each on a source of its own. Positional
// sounds are panned and fall off with distance from the listener, which the
// window keeps on the main camera; the master volume scales everything. With
// no sound device the game runs silently after one warning. A loopback device
// renders into memory for tests, deterministically and faster than real time.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/audio.h"

namespace engine {

class OpenAlAudio final : public AudioBackend {
  public:
    static constexpr int kSources = 32;

    // Opens the default output device.
    OpenAlAudio();
    // Opens a loopback device at `rate` Hz (stereo, 16-bit); see render().
    struct Loopback {
        int rate = 44100;
    };
    explicit OpenAlAudio(Loopback loopback);
    ~OpenAlAudio() override;
    OpenAlAudio(const OpenAlAudio&) = delete;
    OpenAlAudio& operator=(const OpenAlAudio&) = delete;

    void add_clip(const SoundRecipe& recipe) override;
    void play(const std::string& clip, Vec3 position, float volume) override;
    void set_loop(const std::string& key, const LoopSound& sound) override;
    void set_listener(Vec3 position, Quat rotation) override;
    void set_master_volume(float volume) override;

    // False when running silently (no device).
    bool active() const { return context_ != nullptr; }
    int rate() const { return rate_; }
    // Loopback only: mixes the next `frames` sample frames, interleaved stereo.
    std::vector<std::int16_t> render(int frames);
    // Sources playing right now, loops included.
    int playing() const;
    // Loops playing right now.
    int loops_playing() const;

  private:
    bool start(void* device, const int* attributes);

    void* device_ = nullptr;   // ALCdevice*
    void* context_ = nullptr;  // ALCcontext*
    bool loopback_ = false;
    int rate_ = 44100;
    std::vector<unsigned> sources_;
    std::size_t next_source_ = 0;
    std::unordered_map<std::string, unsigned> buffers_;
    struct Loop {
        unsigned source = 0;
        std::string clip;
    };
    std::unordered_map<std::string, Loop> loops_;
    std::unordered_set<std::string> warned_;
};

}  // namespace engine
