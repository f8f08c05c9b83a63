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
    quiet_sound_libraries();
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        log_warning("no sound device could be opened; sound is off");
        return;
    }
    log_debug(std::string("sound through ") + (alcGetString(device, ALC_DEVICE_SPECIFIER)
                                                   ? alcGetString(device, ALC_DEVICE_SPECIFIER)
                                                   : "the default device"));
    if (!start(device, nullptr)) {
        log_warning("the sound device did not start; sound is off");
        alcCloseDevice(device);
        device_ = nullptr;
    }
}

OpenAlAudio::OpenAlAudio(Loopback loopback)
    : loopback_(true), rate_(std::max(8000, loopback.rate)) {
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") || !open) {
        log_warning("OpenAL has no loopback device; sound is off");
        return;
    }
    ALCdevice* device = open(nullptr);
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_SHORT_SOFT,
                                 ALC_FREQUENCY,
                                 rate_,
                                 ALC_HRTF_SOFT,
                                 ALC_FALSE,
                                 0};
    if (!device || !start(device, attributes)) {
        log_warning("the loopback sound device did not start; sound is off");
        if (device) alcCloseDevice(device);
        device_ = nullptr;
    }
}

bool OpenAlAudio::start(void* device, const int* attributes) {
    device_ = device;
    ALCcontext* context = alcCreateContext(device_of(device), attributes);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        return false;
    }
    context_ = context;
    if (!loopback_) {
        ALCint rate = 0;
        alcGetIntegerv(device_of(device), ALC_FREQUENCY, 1, &rate);
        if (rate > 0) rate_ = rate;
    }
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    sources_.resize(kSources);
    alGenSources(kSources, sources_.data());
    for (ALuint s : sources_) {
        alSourcef(s, AL_REFERENCE_DISTANCE, 10.0f);
        alSourcef(s, AL_MAX_DISTANCE, 400.0f);
        alSourcef(s, AL_ROLLOFF_FACTOR, 1.0f);
    }
    return true;
}

OpenAlAudio::~OpenAlAudio() {
    if (context_) {
        alcMakeContextCurrent(context_of(context_));
        alDeleteSources(static_cast<ALsizei>(sources_.size()), sources_.data());
        for (auto& [key, loop] : loops_) alDeleteSources(1, &loop.source);
        for (auto& [name, buffer] : buffers_) alDeleteBuffers(1, &buffer);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_of(context_));
    }
    if (device_) alcCloseDevice(device_of(device_));
}

void OpenAlAudio::add_clip(const SoundRecipe& recipe) {
    if (!context_) return;
    std::vector<std::int16_t> pcm = synthesize(recipe, rate_);
    if (pcm.empty()) pcm.push_back(0);
    ALuint buffer = 0;
    auto it = buffers_.find(recipe.name);
    if (it != buffers_.end()) {
        // Re-registered on a content reload: stop users of the old data first.
        std::vector<ALuint> users = sources_;
        for (auto& [key, loop] : loops_) users.push_back(loop.source);
        for (ALuint s : users) {
            ALint b = 0;
            alGetSourcei(s, AL_BUFFER, &b);
            if (static_cast<ALuint>(b) == it->second) {
                alSourceStop(s);
                alSourcei(s, AL_BUFFER, 0);
            }
        }
        buffer = it->second;
    } else {
        alGenBuffers(1, &buffer);
        buffers_[recipe.name] = buffer;
    }
    alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(),
                 static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)), rate_);
}

void OpenAlAudio::play(const std::string& clip, Vec3 position, float volume) {
    if (!context_) return;
    auto it = buffers_.find(clip);
    if (it == buffers_.end()) {
        if (warned_.insert(clip).second)
            std::fprintf(stderr, "warning: sound \"%s\" is not in the sound list; not played\n",
                         clip.c_str());
        return;
    }
    // A free source if there is one, else the one started longest ago.
    ALuint source = 0;
    for (std::size_t k = 0; k < sources_.size() && !source; ++k) {
        std::size_t i = (next_source_ + k) % sources_.size();
        ALint state = 0;
        alGetSourcei(sources_[i], AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING) {
            source = sources_[i];
            next_source_ = (i + 1) % sources_.size();
        }
    }
    if (!source) {
        source = sources_[next_source_];
        next_source_ = (next_source_ + 1) % sources_.size();
    }
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(it->second));
    ALfloat p[3];
    to_al(position, p);
    alSourcefv(source, AL_POSITION, p);
    alSourcef(source, AL_GAIN, std::isfinite(volume) ? std::clamp(volume, 0.0f, 4.0f) : 0.0f);
    alSourcePlay(source);
}

void OpenAlAudio::set_loop(const std::string& key, const LoopSound& sound) {
    if (!context_) return;
    auto found = loops_.find(key);
    const bool audible = std::isfinite(sound.volume) && sound.volume > 0;
    if (!audible) {
        if (found != loops_.end()) {
            alSourceStop(found->second.source);
            alDeleteSources(1, &found->second.source);
            loops_.erase(found);
        }
        return;
    }
    auto buffer = buffers_.find(sound.clip);
    if (buffer == buffers_.end()) {
        if (warned_.insert(sound.clip).second)
            std::fprintf(stderr, "warning: sound \"%s\" is not in the sound list; not played\n",
                         sound.clip.c_str());
        return;
    }
    if (found == loops_.end()) {
        Loop loop;
        alGenSources(1, &loop.source);
        alSourcei(loop.source, AL_LOOPING, AL_TRUE);
        alSourcef(loop.source, AL_MAX_DISTANCE, 1000.0f);
        alSourcef(loop.source, AL_ROLLOFF_FACTOR, 1.0f);
        found = loops_.emplace(key, std::move(loop)).first;
    }
    Loop& loop = found->second;
    if (loop.clip != sound.clip) {
        alSourceStop(loop.source);
        alSourcei(loop.source, AL_BUFFER, static_cast<ALint>(buffer->second));
        loop.clip = sound.clip;
    }
    ALfloat p[3] = {0, 0, 0};
    if (!sound.around_listener) to_al(sound.position, p);
    alSourcei(loop.source, AL_SOURCE_RELATIVE, sound.around_listener ? AL_TRUE : AL_FALSE);
    alSourcefv(loop.source, AL_POSITION, p);
    alSourcef(loop.source, AL_REFERENCE_DISTANCE,
              std::isfinite(sound.reference_distance)
                  ? std::clamp(sound.reference_distance, 0.1f, 1000.0f)
                  : 10.0f);
    alSourcef(loop.source, AL_GAIN, std::min(sound.volume, 4.0f));
    alSourcef(loop.source, AL_PITCH,
              std::isfinite(sound.pitch) ? std::clamp(sound.pitch, 0.5f, 2.0f) : 1.0f);
    ALint state = 0;
    alGetSourcei(loop.source, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING) alSourcePlay(loop.source);
}

void OpenAlAudio::set_listener(Vec3 position, Quat rotation) {
    if (!context_) return;
    ALfloat p[3];
    to_al(position, p);
    alListenerfv(AL_POSITION, p);
    ALfloat orientation[6];
    to_al(rotation * kForward, orientation);
    to_al(rotation * kUp, orientation + 3);
    alListenerfv(AL_ORIENTATION, orientation);
}

void OpenAlAudio::set_master_volume(float volume) {
    if (!context_) return;
    alListenerf(AL_GAIN, std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f);
}

std::vector<std::int16_t> OpenAlAudio::render(int frames) {
    std::vector<std::int16_t> out(static_cast<std::size_t>(std::max(0, frames)) * 2, 0);
    if (!context_ || !loopback_ || frames <= 0) return out;
    static auto render_samples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
        alcGetProcAddress(device_of(device_), "alcRenderSamplesSOFT"));
    if (render_samples) render_samples(device_of(device_), out.data(), frames);
    return out;
}

int OpenAlAudio::playing() const {
    int n = loops_playing();
    for (ALuint s : sources_) {
        ALint state = 0;
        alGetSourcei(s, AL_SOURCE_STATE, &state);
        n += state == AL_PLAYING;
    }
    return n;
}

int OpenAlAudio::loops_playing() const {
    int n = 0;
    for (const auto& [key, loop] : loops_) {
        ALint state = 0;
        alGetSourcei(loop.source, AL_SOURCE_STATE, &state);
        n += state == AL_PLAYING;
    }
    return n;
}

}  // namespace engine
