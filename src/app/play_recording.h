// `tornado play --record FILE`: the script of a game as it is played. Its
// head names the scene and the seed and lists the store the game started
// from; then come the frames' input events; its end notes the frames played,
// what the game ended with and the `sim` command that replays it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/input_record.h"

namespace engine {
class Engine;
}

class PlayRecording {
  public:
    PlayRecording() = default;
    ~PlayRecording();
    PlayRecording(const PlayRecording&) = delete;
    PlayRecording& operator=(const PlayRecording&) = delete;

    // Creates the file (before the window opens, so a bad path fails at once).
    bool open(const std::string& path, std::string& error);
    // Writes the head: call before the first scene loads.
    void start(engine::Engine& eng, const std::string& scene, std::uint64_t seed);
    // The input the engine is given in frame `index`.
    void frame(std::uint64_t index, const engine::RawInput& raw, engine::Vec2 screen, bool paused);
    // Writes the end after `frames` frames and closes the file; says on
    // standard output how to replay it. False when any write failed (said
    // once on standard error when it happened).
    bool finish(engine::Engine& eng, std::uint64_t frames);

  private:
    void write(const std::string& text);
    void failed(int error);

    std::FILE* file_ = nullptr;
    std::string path_;
    std::string scene_;
    std::uint64_t seed_ = 0;
    engine::InputRecorder recorder_;
    bool failed_ = false;
};
