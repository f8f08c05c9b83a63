// The frame's input on its way to the game: an ordered chain of layers, each
// of which takes or passes each press. The engine runs the chain once a frame
// on the raw input its source gave; by default the chain holds the HUD
// (buttons, text fields, the gamepad's focus) and then the steering (the
// steering keys hold the pointer over the four control objects). A tool that
// needs the pointer before the HUD and the game (an editor, a pause menu)
// pushes its own layer in front.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/input.h"

namespace engine {

class Scene;

// One frame's input as a layer sees it. A layer takes a part by clearing it
// in `raw` (the back key, typed text, a focus move) or, for the pointer, by
// calling take_pointer(): the layers behind it then see no pointer until it is
// let go, so a press a layer took never reaches the ones behind.
struct InputFrame {
    RawInput raw;
    bool pointer_pressed = false;  // the pointer went down this frame
    Vec2 screen{1280, 720};
    std::uint64_t frame_index = 0;
    Scene* scene = nullptr;    // null before the first scene loads
    InputState state;          // what the game reads; the steering layer fills it
    bool text_wanted = false;  // a text field is being edited: typing goes to it

    void take_pointer() { pointer_taken_ = true; }
    bool pointer_taken() const { return pointer_taken_; }

  private:
    friend class InputChain;
    bool pointer_taken_ = false;
};

class InputLayer {
  public:
    virtual ~InputLayer() = default;
    virtual void handle(InputFrame& in) = 0;
};

class InputChain {
  public:
    // Front layers see the input first.
    void push_front(std::shared_ptr<InputLayer> layer);
    void push_back(std::shared_ptr<InputLayer> layer);
    void remove(const InputLayer* layer);
    const std::vector<std::shared_ptr<InputLayer>>& layers() const { return layers_; }

    // Runs the layers in order on `in`, whose raw input `in.raw` is the
    // source's; sets `in.pointer_pressed` from the last frame's pointer.
    // With fingers on a touch screen (`in.raw.touches`) each finger is a
    // pointer of its own: a finger that just touched is the pointer of its
    // first frame, pressed, and stays with the layer that takes it (a HUD
    // button) while the layers behind see the other fingers; the fingers no
    // layer took are the pointer in turn, a frame each, as steering keys
    // held together are, so one finger can hold the left arrow while another
    // holds forward or presses a button. A finger is only ever where it is
    // now: one that slides off a control lets it go.
    void run(InputFrame& in);

  private:
    void run_touches(InputFrame& in);
    // Each finger down, by id: the layer that took it (null: none did).
    std::vector<std::pair<std::int64_t, const InputLayer*>> finger_owners_;
    std::vector<std::shared_ptr<InputLayer>> layers_;
    bool pointer_was_held_ = false;
    // The layer that took the pointer's press holds it until it is let go.
    const InputLayer* pointer_owner_ = nullptr;
};

// HUD presses: a press of the pointer on a live button or text field is
// taken (the steering never sees it), typing, backspace and enter go to the
// focused field, a gamepad's focus moves and presses to the focused button.
std::shared_ptr<InputLayer> make_hud_layer();
// The steering: fills the game's InputState, the steering keys holding the
// pointer over the matching control object when no pointer is held.
std::shared_ptr<InputLayer> make_steering_layer();

}  // namespace engine
