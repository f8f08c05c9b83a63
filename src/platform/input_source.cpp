/*
 * Hands the engine one RawInput per frame, from a clocked script or from sources wrapped by
 * reference, which must outlive their wrapper.
 */
#include "platform/input_source.h"

namespace engine {

RawInput ScriptSource::next(const InputContext&) {
    const RawInput raw = script_.sample(time_);
    time_ += frame_seconds_;
    return raw;
}

RawInput PlayedSource::next(const InputContext& at) {
    const RawInput player = player_.next(at);
    // While done_ holds, played_ is not asked, so a script there stands still and resumes at the
    // sample it stopped at.
    if (done_ && done_()) return player;
    RawInput raw = played_.next(at);
    raw.back_pressed = raw.back_pressed || player.back_pressed;
    raw.quit_requested = player.quit_requested;
    raw.overlay_pressed = player.overlay_pressed;
    raw.fullscreen_pressed = player.fullscreen_pressed;
    if (player_pauses) {
        raw.pause_pressed = player.pause_pressed;
        raw.focus_lost = player.focus_lost;
    }
    raw.reload_pressed = player.reload_pressed;
    return raw;
}

RawInput RecordedSource::next(const InputContext& at) {
    RawInput raw = inner_.next(at);
    if (sink_) sink_(at, raw);
    return raw;
}

}  // namespace engine
