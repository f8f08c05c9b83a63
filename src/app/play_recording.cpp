/*
 * Streams a game's input into a text script that run_sim can play back. open comes first, then
 * start for the head, frame once for each frame and finish for the closing lines; all text for the
 * file goes through write. The first error sets failed_, after which write drops everything and
 * finish returns false.
 */
#include "app/play_recording.h"

#include <cerrno>
#include <cstring>

#include "app/end_state.h"
#include "platform/engine.h"
#include "platform/log.h"

PlayRecording::~PlayRecording() {
    if (file_) std::fclose(file_);
}

bool PlayRecording::open(const std::string& path, std::string& error) {
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
        error = "cannot write the recording " + path + ": " + std::strerror(errno);
        return false;
    }
    path_ = path;
    return true;
}

void PlayRecording::write(const std::string& text) {
    if (!file_ || failed_ || text.empty()) return;
    // Written as the game goes, so a game that ends badly keeps its input.
    if (std::fputs(text.c_str(), file_) < 0 || std::fflush(file_) != 0) failed(errno);
}

void PlayRecording::failed(int error) {
    failed_ = true;
    engine::log_error("play: writing the recording " + path_ + " failed (" + std::strerror(error) +
                      "); it cannot be replayed");
}

void PlayRecording::start(engine::Engine& eng, const std::string& scene, std::uint64_t seed) {
    scene_ = scene;
    seed_ = seed;
    write(
        "# The input of a game of tornado, recorded by `tornado play --record`, frame by frame.\n"
        "# It started in " +
        scene + " with --seed " + std::to_string(seed) +
        "; its frames step 1/60 s, and each event is stamped\n"
        "# half a frame before the frame it came in. The end of the file gives the command that "
        "replays it.\n"
        "# The store the game started from:\n");
    write(engine::InputRecorder::pref_lines(eng.prefs().entries()));
}

void PlayRecording::frame(std::uint64_t index, const engine::RawInput& raw, engine::Vec2 screen,
                          bool paused) {
    recorder_.frame(index, raw, screen, paused);
    write(recorder_.take());
}

bool PlayRecording::finish(engine::Engine& eng, std::uint64_t frames) {
    if (!file_) return !failed_;
    // A replay that runs this long steps exactly these frames.
    char seconds[32];
    // The half frame keeps rounding from adding or losing a step. For 600 frames this gives
    // 9.991667: run_sim's loop still starts a frame at 599/60 = 9.983333 and stops at 600/60 = 10.
    std::snprintf(seconds, sizeof seconds, "%.6f", (static_cast<double>(frames) - 0.5) / 60.0);
    const std::string replay = "tornado sim " + scene_ + " --seed " + std::to_string(seed_) +
                               " --input " + path_ + " --seconds " + seconds;
    std::string fields = end_state_fields(eng);
    // The fields start with the comma that run_sim's events need after the time; here it becomes
    // the opening brace.
    if (!fields.empty()) fields[0] = '{';
    write("# end after " + std::to_string(frames) + " frames: " + fields +
          "}\n# replay: " + replay + "\n");
    const bool closed = std::fclose(file_) == 0;
    // Saved at once, since later calls may change errno.
    const int close_error = errno;
    // fclose ends the stream even when it fails, so the pointer is dropped either way and the
    // destructor cannot close it again.
    file_ = nullptr;
    if (!failed_ && !closed) failed(close_error);
    if (failed_) return false;
    std::printf("recorded %llu frames into %s; replay with: %s\n",
                static_cast<unsigned long long>(frames), path_.c_str(), replay.c_str());
    std::fflush(stdout);
    return true;
}
