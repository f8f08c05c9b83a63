/*
 * Plays the game's sounds through two OpenAL devices: a loopback device mixes the one-shots, loops
 * and music into float samples, and a real output device plays the finished blocks from a small
 * queue. update() moves blocks from the first to the second; without an output, render() hands the
 * mix to the caller instead. Clips are registered as recipes and synthesized when first asked for.
 * Ducks and the music's fade run on mixed_seconds_, which advances only as samples are mixed, so
 * they keep step with the sound and not with the frame rate. OpenAL's current context is shared
 * state: outside update() it is the mix's.
 */
#include "platform/openal/openal_audio.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/log.h"

namespace engine {

namespace {

// OpenAL's frame is right-handed; ours is left-handed. Mirroring Z maps one
// onto the other, so a sound on our right stays on the right.
void to_al(Vec3 v, ALfloat out[3]) {
    out[0] = v.x, out[1] = v.y, out[2] = -v.z;
}

ALCdevice* device_of(void* d) {
    return static_cast<ALCdevice*>(d);
}
ALCcontext* context_of(void* c) {
    return static_cast<ALCcontext*>(c);
}

constexpr int kBlock = 1024;         // frames the output is fed at a time
constexpr int kOutputBuffers = 4;    // about 90 ms queued at 44.1 kHz
// At 44.1 kHz a chunk lasts about 5.8 ms, and a block of 1024 frames is four chunks, so a gain
// moves in steps that short.
constexpr int kChunk = 256;          // the ducks move between chunks of this many frames
constexpr float kReference = 10.0f;  // metres within which a one-shot plays at full volume
constexpr float kRolloff = 1.0f;
constexpr float kMaxDistance = 400.0f;
constexpr double kMusicFadeIn = 1.5;

float finite_or(float v, float fallback) {
    return std::isfinite(v) ? v : fallback;
}

// What the inverse-distance model leaves of a sound `d` metres away.
float attenuation(float d) {
    // Follows the clamped inverse-distance model start_mix() sets, with the same constants, so the
    // ducks judge a one-shot by the loudness it is heard at. At 30 m it leaves 10 / (10 + 20), a
    // third; within 10 m all of it; from 400 m on 10 / 400 = 0.025.
    d = std::clamp(d, kReference, kMaxDistance);
    return kReference / (kReference + kRolloff * (d - kReference));
}

extern "C" void no_alsa_lines(const char*, int, const char*, int, const char*, ...) {}

// Without a sound card, ALSA and OpenAL each print a screenful about every
// device they try. The game says it once, in its own words: ALSA's lines are
// sent nowhere (its library, loaded now and kept, is the one OpenAL then
// uses) and OpenAL's own log is off unless ALSOFT_LOGLEVEL asks for it.
void quiet_sound_libraries() {
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    if (void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL)) {
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        auto set = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"));
        if (set) set(no_alsa_lines);
    }
}

}  // namespace

OpenAlAudio::OpenAlAudio() {
    // Has to come before the first OpenAL call, since the log level is read from the environment
    // and ALSA's messages come while devices are being tried.
    quiet_sound_libraries();
    // The output opens first because it settles rate_: the mix is then made at the device's own
    // rate and its blocks fit the output buffers as they are.
    if (!start_output()) return;
    if (!start_mix(rate_)) {
        log_warning("the sound mixer did not start; sound is off");
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_of(out_context_));
        alcCloseDevice(device_of(out_device_));
        // Cleared so that the destructor and update() do not touch the device just closed.
        out_context_ = out_device_ = nullptr;
    }
}

// A seed of 0 becomes 1: xorshift maps zero to zero, so random01() would return 0 for good.
OpenAlAudio::OpenAlAudio(Loopback loopback) : random_(loopback.seed ? loopback.seed : 1) {
    if (!start_mix(std::max(8000, loopback.rate)))
        log_warning("the loopback sound device did not start; sound is off");
}

bool OpenAlAudio::start_output() {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        log_warning("no sound device could be opened; sound is off");
        return false;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        log_warning("the sound device did not start; sound is off");
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return false;
    }
    out_device_ = device, out_context_ = context;
    const char* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
    log_debug(std::string("sound through ") + (name ? name : "the default device"));
    ALCint rate = 0;
    alcGetIntegerv(device, ALC_FREQUENCY, 1, &rate);
    // A failed query leaves rate at 0, and then rate_ keeps the value it had.
    if (rate >= 8000) rate_ = rate;
    alGenSources(1, &out_source_);
    // The mix is already made: played as it is, not placed in space again.
    if (alIsExtensionPresent("AL_SOFT_direct_channels"))
        alSourcei(out_source_, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
    alSourcei(out_source_, AL_SOURCE_RELATIVE, AL_TRUE);
    out_buffers_.resize(kOutputBuffers);
    alGenBuffers(kOutputBuffers, out_buffers_.data());
    // The queue starts full of silence so that there is something to finish playing: update()
    // refills only buffers the source has processed, and with an empty queue none would ever come
    // back.
    std::vector<std::int16_t> silence(kBlock * 2, 0);
    for (ALuint b : out_buffers_) {
        alBufferData(b, AL_FORMAT_STEREO16, silence.data(),
                     static_cast<ALsizei>(silence.size() * sizeof(std::int16_t)), rate_);
        alSourceQueueBuffers(out_source_, 1, &b);
    }
    alSourcePlay(out_source_);
    return true;
}

bool OpenAlAudio::start_mix(int rate) {
    rate_ = rate;
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") || !open) {
        log_warning("OpenAL has no loopback device; sound is off");
        return false;
    }
    ALCdevice* device = open(nullptr);
    if (!device) return false;
    // Mixed in floating point with OpenAL's own limiter off: the peaks over
    // full scale reach our limiter, which turns them down.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 rate_,
                                 ALC_HRTF_SOFT,
                                 ALC_FALSE,
                                 ALC_OUTPUT_LIMITER_SOFT,
                                 ALC_FALSE,
                                 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    // The calls below work on the current context, so the distance model and the sources belong to
    // the mix only once this has succeeded. Failing here leaves mix_context_ unset, which the
    // public methods check before they touch OpenAL.
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return false;
    }
    mix_device_ = device, mix_context_ = context;
    limiter_ = PeakLimiter(rate_);
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    sources_.resize(kSources);
    alGenSources(kSources, sources_.data());
    for (ALuint s : sources_) {
        alSourcef(s, AL_REFERENCE_DISTANCE, kReference);
        alSourcef(s, AL_MAX_DISTANCE, kMaxDistance);
        alSourcef(s, AL_ROLLOFF_FACTOR, kRolloff);
        // OpenAL caps a source's gain at 1 unless told otherwise, while play() and play_hud()
        // accept volumes up to 4.
        alSourcef(s, AL_MAX_GAIN, 4.0f);
    }
    alGenSources(1, &music_source_);
    alSourcei(music_source_, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcei(music_source_, AL_LOOPING, AL_TRUE);
    alSourcef(music_source_, AL_ROLLOFF_FACTOR, 0.0f);
    return true;
}

OpenAlAudio::~OpenAlAudio() {
    if (mix_context_) {
        alcMakeContextCurrent(context_of(mix_context_));
        // Sources go before the clips' buffers, because OpenAL refuses to delete a buffer still
        // attached to a source. The context must be current until both are gone and is released
        // before it is destroyed.
        alDeleteSources(static_cast<ALsizei>(sources_.size()), sources_.data());
        alDeleteSources(1, &music_source_);
        for (auto& [key, loop] : loops_) alDeleteSources(1, &loop.source);
        for (auto& [name, c] : clips_)
            alDeleteBuffers(static_cast<ALsizei>(c.takes.size()), c.takes.data());
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_of(mix_context_));
        alcCloseDevice(device_of(mix_device_));
    }
    if (out_context_) {
        alcMakeContextCurrent(context_of(out_context_));
        alSourceStop(out_source_);
        alDeleteSources(1, &out_source_);
        alDeleteBuffers(static_cast<ALsizei>(out_buffers_.size()), out_buffers_.data());
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_of(out_context_));
        alcCloseDevice(device_of(out_device_));
    }
}

void OpenAlAudio::current() const {
    // OpenAL calls act on whichever context is current, and update() switches between two. Methods
    // that touch the mix's sources, buffers or listener call this first; the comparison saves a
    // needless switch.
    if (alcGetCurrentContext() != mix_context_) alcMakeContextCurrent(context_of(mix_context_));
}

float OpenAlAudio::random01() {
    // xorshift32: the takes and pitches have a source of their own, so the
    // game's random draws are the same with sound and without.
    random_ ^= random_ << 13;
    random_ ^= random_ >> 17;
    random_ ^= random_ << 5;
    // Dropping the low 8 bits leaves 24, which a float holds exactly, so the result runs from 0 to
    // just under 1 and never rounds up to 1.
    return static_cast<float>(random_ >> 8) / 16777216.0f;
}

void OpenAlAudio::add_clip(const SoundRecipe& recipe) {
    if (!mix_context_) return;
    current();
    if (!recipe.same_as.empty()) {
        // Only the name is kept, so the target may be registered later. clip() follows a single
        // step, so the target needs a recipe of its own.
        aliases_[recipe.name] = recipe.same_as;
        return;
    }
    // clip() looks at the aliases first, so one left from an earlier registration would hide the
    // new recipe.
    aliases_.erase(recipe.name);
    Clip& c = clips_[recipe.name];
    if (!c.takes.empty()) {
        // Re-registered on a content reload: stop users of the old data first.
        std::vector<ALuint> users = sources_;
        users.push_back(music_source_);
        for (auto& [key, loop] : loops_) users.push_back(loop.source);
        for (ALuint s : users) {
            ALint b = 0;
            alGetSourcei(s, AL_BUFFER, &b);
            // A finished source still holds its buffer, so every source is checked, not just the
            // playing ones. Detaching matters as much as stopping: the deletion below fails for a
            // buffer that is still attached.
            if (std::find(c.takes.begin(), c.takes.end(), static_cast<ALuint>(b)) !=
                c.takes.end()) {
                alSourceStop(s);
                alSourcei(s, AL_BUFFER, 0);
                if (s == music_source_) music_clip_.clear();  // started again with the scene
            }
        }
        // With its clip name emptied, the loop looks changed to the next set_loop(), which
        // attaches the new take and starts it again.
        for (auto& [key, loop] : loops_)
            if (loop.clip == recipe.name) loop.clip.clear();
        alDeleteBuffers(static_cast<ALsizei>(c.takes.size()), c.takes.data());
        c.takes.clear();
    }
    c.recipe = recipe;
    // synthesize_takes() only raises the peak, so it must restart from zero here. The takes stay
    // empty until clip() is asked for the sound.
    c.peak = 0;
    c.pitch_spread = recipe.loop ? 0.0f : std::clamp(recipe.pitch_spread, 0.0f, 0.25f);
    c.duck_music = recipe.duck_music;
}

void OpenAlAudio::synthesize_takes(Clip& c) {
    // The clamp guarantees at least one take: 0 variants still make one, 9 make four. Callers rely
    // on this when they use takes.front() or pick a take by index.
    const int takes = c.recipe.loop ? 1 : std::clamp(c.recipe.variants, 1, 4);
    for (int k = 0; k < takes; ++k) {
        std::vector<std::int16_t> pcm = synthesize(c.recipe, rate_, 1, k);
        // An empty result becomes one silent sample, so the buffer always has data to upload.
        if (pcm.empty()) pcm.push_back(0);
        for (std::int16_t v : pcm)
            c.peak = std::max(c.peak, std::abs(static_cast<float>(v)) / 32767.0f);
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(),
                     static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)), rate_);
        c.takes.push_back(buffer);
    }
}

// Needs the mix context current, since a first request creates buffers. Returns nullptr for an
// unknown name, which the callers take as nothing to play.
const OpenAlAudio::Clip* OpenAlAudio::clip(const std::string& name, bool warn) {
    auto alias = aliases_.find(name);
    auto it = clips_.find(alias != aliases_.end() ? alias->second : name);
    if (it != clips_.end()) {
        // Each clip is made the first time it is asked for: a level pays only
        // for the sounds it plays, the music only for the bed it plays.
        if (it->second.takes.empty()) synthesize_takes(it->second);
        return &it->second;
    }
    // insert() reports true only for a name not yet in the set, so a sound asked for every frame
    // warns once.
    if (warn && warned_.insert(name).second)
        std::fprintf(stderr, "warning: sound \"%s\" is not in the sound list; not played\n",
                     name.c_str());
    return nullptr;
}

bool OpenAlAudio::has_clip(const std::string& name) const {
    auto alias = aliases_.find(name);
    return clips_.count(alias != aliases_.end() ? alias->second : name) != 0;
}

unsigned OpenAlAudio::take_source() {
    // A free source if there is one, else the one started longest ago.
    for (std::size_t k = 0; k < sources_.size(); ++k) {
        std::size_t i = (next_source_ + k) % sources_.size();
        ALint state = 0;
        alGetSourcei(sources_[i], AL_SOURCE_STATE, &state);
        // Sources never used and sources that have finished both count as free. With the mark at
        // 5, source 5 playing and 6 not, 6 is handed out and the next search starts at 7, wrapping
        // at the end.
        if (state != AL_PLAYING) {
            next_source_ = (i + 1) % sources_.size();
            return sources_[i];
        }
    }
    ALuint source = sources_[next_source_];
    next_source_ = (next_source_ + 1) % sources_.size();
    return source;
}

void OpenAlAudio::start_one_shot(unsigned source, const Clip& c, const std::string& name,
                                 float volume, float gain_at_ear) {
    // Scales the draw to an index: with 3 takes, 0.5 gives 1.5 and so take 1. The min covers a
    // product rounded up to the size. Both draws are made even for a single take without spread,
    // so each one-shot uses up exactly two random numbers.
    const int take = std::min(static_cast<int>(random01() * static_cast<float>(c.takes.size())),
                              static_cast<int>(c.takes.size()) - 1);
    // Maps the draw to -1..1 around normal pitch: a spread of 0.1 and a draw of 0.75 give 1.05.
    const float pitch = 1.0f + c.pitch_spread * (2.0f * random01() - 1.0f);
    last_ = {name, take, pitch};
    // The source may be one taken while still playing, and OpenAL rejects a new buffer on a
    // playing source.
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(c.takes[static_cast<std::size_t>(take)]));
    alSourcef(source, AL_GAIN, volume);
    alSourcef(source, AL_PITCH, pitch);
    alSourcePlay(source);
    // A loud sound at the listener makes room for itself: the wind gives way
    // for a moment, more the louder it stands.
    const float level = gain_at_ear * c.peak;
    // The factor starts near 1 at the threshold, so there is no jump: a level of 0.4 asks for
    // 0.75, and from 0.65 up it stays at 0.5.
    if (level > 0.15f)
        bed_duck_.trigger(mixed_seconds_, std::clamp(1.15f - level, 0.5f, 1.0f), 0.25, 1.0);
    if (c.duck_music > 0) music_duck_.trigger(mixed_seconds_, 0.35f, c.duck_music, 1.0);
}

void OpenAlAudio::play(const std::string& name, Vec3 position, float volume) {
    if (!mix_context_) return;
    current();
    const Clip* c = clip(name, true);
    if (!c) return;
    // finite_or() has to come first, as clamp lets NaN through. A volume that is not finite
    // becomes 0, so the sound runs silently.
    volume = std::clamp(finite_or(volume, 0.0f), 0.0f, 4.0f);
    const ALuint source = take_source();
    ALfloat p[3];
    to_al(position, p);
    // play() and play_hud() draw on the same sources, so each sets relative, rolloff and position
    // every time; otherwise a reused source would keep what the other one left.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_FALSE);
    alSourcef(source, AL_ROLLOFF_FACTOR, kRolloff);
    alSourcefv(source, AL_POSITION, p);
    start_one_shot(source, *c, name, volume,
                   volume * attenuation(glm::length(position - listener_)));
}

void OpenAlAudio::play_hud(const std::string& name, float volume) {
    if (!mix_context_) return;
    current();
    const Clip* c = clip(name, true);
    if (!c) return;
    volume = std::clamp(finite_or(volume, 0.0f), 0.0f, 4.0f);
    const ALuint source = take_source();
    const ALfloat zero[3] = {0, 0, 0};
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    alSourcefv(source, AL_POSITION, zero);
    // The gain at the ear is passed as 0, so HUD sounds never duck the wind, though a recipe's
    // duck_music still turns the music down.
    start_one_shot(source, *c, name, volume, 0.0f);
}

void OpenAlAudio::set_loop(const std::string& key, const LoopSound& sound) {
    if (!mix_context_) return;
    current();
    auto found = loops_.find(key);
    // Zero, negative, NaN and infinite volumes all end the loop and free its source; a later
    // audible call with the same key creates a new one that plays from the start.
    const bool audible = std::isfinite(sound.volume) && sound.volume > 0;
    if (!audible) {
        if (found != loops_.end()) {
            alSourceStop(found->second.source);
            alDeleteSources(1, &found->second.source);
            loops_.erase(found);
        }
        return;
    }
    const Clip* c = clip(sound.clip, true);
    if (!c) return;
    if (found == loops_.end()) {
        Loop loop;
        alGenSources(1, &loop.source);
        alSourcei(loop.source, AL_LOOPING, AL_TRUE);
        alSourcef(loop.source, AL_MAX_DISTANCE, 1000.0f);
        alSourcef(loop.source, AL_ROLLOFF_FACTOR, 1.0f);
        alSourcef(loop.source, AL_MAX_GAIN, 4.0f);
        found = loops_.emplace(key, std::move(loop)).first;
    }
    Loop& loop = found->second;
    // The buffer changes only when the clip name does, so calls that merely move the loop or alter
    // its volume leave it running without a break.
    if (loop.clip != sound.clip) {
        alSourceStop(loop.source);
        alSourcei(loop.source, AL_BUFFER, static_cast<ALint>(c->takes.front()));
        loop.clip = sound.clip;
    }
    ALfloat p[3] = {0, 0, 0};
    if (!sound.around_listener) to_al(sound.position, p);
    alSourcei(loop.source, AL_SOURCE_RELATIVE, sound.around_listener ? AL_TRUE : AL_FALSE);
    alSourcefv(loop.source, AL_POSITION, p);
    alSourcef(loop.source, AL_REFERENCE_DISTANCE,
              std::clamp(finite_or(sound.reference_distance, 10.0f), 0.1f, 1000.0f));
    loop.volume = std::min(sound.volume, 4.0f);
    loop.bed = sound.bed;
    // A loop outside the bed gets its gain only here. For a bed loop, apply_ducks() recomputes it
    // from loop.volume before every chunk.
    alSourcef(loop.source, AL_GAIN,
              loop.volume * (loop.bed ? kBedGain * bed_duck_.gain(mixed_seconds_) : 1.0f));
    alSourcef(loop.source, AL_PITCH, std::clamp(finite_or(sound.pitch, 1.0f), 0.5f, 2.0f));
    ALint state = 0;
    alGetSourcei(loop.source, AL_SOURCE_STATE, &state);
    // Playing a source that already plays would restart it from the beginning, hence the state
    // check.
    if (state != AL_PLAYING) alSourcePlay(loop.source);
}

void OpenAlAudio::set_music(const std::string& name) {
    if (!mix_context_) return;
    current();
    // Asking for the running piece again changes nothing, so repeated calls do not restart it.
    // After a failed lookup music_clip_ stays empty, and the next call tries again.
    if (name == music_clip_) return;
    alSourceStop(music_source_);
    alSourcei(music_source_, AL_BUFFER, 0);
    music_clip_.clear();
    if (name.empty()) return;
    const Clip* c = clip(name, true);
    if (!c) return;
    music_clip_ = name;
    music_started_ = mixed_seconds_;
    alSourcei(music_source_, AL_BUFFER, static_cast<ALint>(c->takes.front()));
    // Starts silent; apply_ducks() raises the gain from music_started_ onwards.
    alSourcef(music_source_, AL_GAIN, 0.0f);
    alSourcePlay(music_source_);
}

void OpenAlAudio::set_music_volume(float volume) {
    // Stored before the context check, so the setting is kept even without sound.
    music_volume_ = std::clamp(finite_or(volume, 1.0f), 0.0f, 1.0f);
    if (!mix_context_) return;
    current();
    apply_ducks();
}

float OpenAlAudio::bed_duck() const {
    return bed_duck_.gain(mixed_seconds_);
}
float OpenAlAudio::music_duck() const {
    return music_duck_.gain(mixed_seconds_);
}

void OpenAlAudio::apply_ducks() {
    const float bed = bed_duck_.gain(mixed_seconds_);
    bool under_wind = false;
    for (auto& [key, loop] : loops_)
        if (loop.bed) {
            alSourcef(loop.source, AL_GAIN, loop.volume * kBedGain * bed);
            under_wind = true;
        }
    if (!music_clip_.empty()) {
        // Half a second after the start this is 0.5 / 1.5, a third; from 1.5 s on min holds it at
        // 1.
        const float fade =
            static_cast<float>(std::min(1.0, (mixed_seconds_ - music_started_) / kMusicFadeIn));
        alSourcef(music_source_, AL_GAIN,
                  kMusicGain * (under_wind ? 1.0f : kMusicAloneGain) * music_volume_ *
                      music_duck_.gain(mixed_seconds_) * fade);
    }
}

void OpenAlAudio::set_listener(Vec3 position, Quat rotation) {
    if (!mix_context_) return;
    current();
    // Kept in the game's own frame, unmirrored, because play() measures its distance from it.
    listener_ = position;
    ALfloat p[3];
    to_al(position, p);
    alListenerfv(AL_POSITION, p);
    // OpenAL takes forward and up as six floats in a row; both need the same mirroring as the
    // position.
    ALfloat orientation[6];
    to_al(rotation * kForward, orientation);
    to_al(rotation * kUp, orientation + 3);
    alListenerfv(AL_ORIENTATION, orientation);
}

void OpenAlAudio::set_master_volume(float volume) {
    if (!mix_context_) return;
    current();
    alListenerf(AL_GAIN, std::clamp(finite_or(volume, 0.0f), 0.0f, 1.0f));
}

// Expects the mix context to be current, because apply_ducks() sets source gains, and room for 2 *
// frames floats.
void OpenAlAudio::mix(float* stereo, int frames) {
    static auto render_samples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
        alcGetProcAddress(device_of(mix_device_), "alcRenderSamplesSOFT"));
    for (int done = 0; done < frames;) {
        // The last chunk takes what is left: 1000 frames go as 256, 256, 256 and 232.
        const int n = std::min(kChunk, frames - done);
        apply_ducks();
        if (render_samples)
            render_samples(device_of(mix_device_), stereo + 2 * done, n);
        else
            std::fill(stereo + 2 * done, stereo + 2 * (done + n), 0.0f);
        // Moves the clock of the ducks and the fade on by what was just rendered, so the next
        // chunk gets the next gains.
        mixed_seconds_ += static_cast<double>(n) / rate_;
        done += n;
    }
    // Scaled before the limiter, which has to see the peaks at their final level.
    for (int i = 0; i < 2 * frames; ++i) stereo[i] *= kMixGain;
    limiter_.process(stereo, static_cast<std::size_t>(frames));
}

std::vector<std::int16_t> OpenAlAudio::render(int frames) {
    std::vector<std::int16_t> out(static_cast<std::size_t>(std::max(0, frames)) * 2, 0);
    // With an output device this returns silence without mixing: update() draws on the same mix,
    // and samples taken here would be missing from what is heard.
    if (!mix_context_ || out_context_ || frames <= 0) return out;
    current();
    scratch_.assign(out.size(), 0.0f);
    mix(scratch_.data(), frames);
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] =
            static_cast<std::int16_t>(std::lround(std::clamp(scratch_[i], -1.0f, 1.0f) * 32767.0f));
    return out;
}

void OpenAlAudio::update() {
    if (!mix_context_ || !out_context_) return;
    alcMakeContextCurrent(context_of(out_context_));
    ALint processed = 0;
    // The device sets the pace: if 2 of the 4 buffers have been played, exactly 2 blocks, or 2048
    // frames, are mixed now.
    alGetSourcei(out_source_, AL_BUFFERS_PROCESSED, &processed);
    std::vector<ALuint> free(static_cast<std::size_t>(std::max(0, processed)));
    if (!free.empty())
        alSourceUnqueueBuffers(out_source_, static_cast<ALsizei>(free.size()), free.data());
    current();
    // All blocks are mixed before any is uploaded, so the context changes once each way instead of
    // twice per block.
    std::vector<std::vector<std::int16_t>> blocks;
    for (std::size_t b = 0; b < free.size(); ++b) {
        scratch_.assign(kBlock * 2, 0.0f);
        mix(scratch_.data(), kBlock);
        std::vector<std::int16_t>& pcm = blocks.emplace_back(kBlock * 2);
        for (std::size_t i = 0; i < pcm.size(); ++i)
            pcm[i] = static_cast<std::int16_t>(
                std::lround(std::clamp(scratch_[i], -1.0f, 1.0f) * 32767.0f));
    }
    alcMakeContextCurrent(context_of(out_context_));
    for (std::size_t b = 0; b < free.size(); ++b) {
        alBufferData(free[b], AL_FORMAT_STEREO16, blocks[b].data(),
                     static_cast<ALsizei>(blocks[b].size() * sizeof(std::int16_t)), rate_);
        alSourceQueueBuffers(out_source_, 1, &free[b]);
    }
    // Starved (a long frame): it stopped, and starts again with what is queued.
    ALint state = 0;
    alGetSourcei(out_source_, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING) alSourcePlay(out_source_);
    // Leaves the mix context current again, as it is between calls.
    current();
}

int OpenAlAudio::playing() const {
    if (!mix_context_) return 0;
    current();
    int n = loops_playing();
    // Holds the one-shot sources and the music; the loops are already in n, so no source is
    // counted twice.
    std::vector<ALuint> all = sources_;
    all.push_back(music_source_);
    for (ALuint s : all) {
        ALint state = 0;
        alGetSourcei(s, AL_SOURCE_STATE, &state);
        n += state == AL_PLAYING;
    }
    return n;
}

int OpenAlAudio::loops_playing() const {
    if (!mix_context_) return 0;
    current();
    int n = 0;
    for (const auto& [key, loop] : loops_) {
        ALint state = 0;
        alGetSourcei(loop.source, AL_SOURCE_STATE, &state);
        n += state == AL_PLAYING;
    }
    return n;
}

}  // namespace engine
