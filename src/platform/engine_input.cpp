// The frame's input step: the raw input its source gave runs through the
// input layers, which turn it into what the game reads.
#include "platform/engine.h"

namespace engine {

void Engine::sample_input() {
    InputFrame in;
    in.raw = raw_input_;
    in.screen = screen_size_;
    in.frame_index = clock_.frame;
    in.scene = scene_.get();
    input_layers_.run(in);
    input_ = in.state;
    text_wanted_ = in.text_wanted;
}

}  // namespace engine
