/*
 * Hands each frame's input to an ordered list of layers and settles which layer holds the pointer.
 * Without touches there is one pointer, kept by the layer that takes it until release; with
 * touches, ownership is kept for each finger by its id. The layers share one InputFrame, so what
 * one clears in `raw` is gone for those after it. The HUD layer therefore goes before the steering
 * layer, which turns whatever is left into the InputState the game reads.
 */
#include "platform/input_layers.h"

#include <algorithm>

#include "platform/render/render_components.h"
#include "platform/scene.h"
#include "platform/ui/hud_focus.h"
#include "platform/ui/ui.h"

namespace engine {

// The run loops walk a copy of layers_, so a layer pushed or removed from inside a handle() call
// changes the order only from the next frame; a removed one may still get its turn in this frame.
void InputChain::push_front(std::shared_ptr<InputLayer> layer) {
    layers_.insert(layers_.begin(), std::move(layer));
}

void InputChain::push_back(std::shared_ptr<InputLayer> layer) {
    layers_.push_back(std::move(layer));
}

void InputChain::remove(const InputLayer* layer) {
    std::erase_if(layers_, [&](const std::shared_ptr<InputLayer>& l) { return l.get() == layer; });
    // The owner is a raw pointer used only for comparison. Once it is forgotten, a pointer still
    // held reaches the remaining layers as held but not as newly pressed.
    if (pointer_owner_ == layer) pointer_owner_ = nullptr;
}

void InputChain::run(InputFrame& in) {
    if (!in.raw.touches.empty()) {
        run_touches(in);
        return;
    }
    finger_owners_.clear();
    const bool held = in.raw.pointer_held;
    in.pointer_pressed = held && !pointer_was_held_;
    pointer_was_held_ = held;
    if (!held) pointer_owner_ = nullptr;
    // Keep the layers alive while they run: one may remove itself.
    const std::vector<std::shared_ptr<InputLayer>> layers = layers_;
    bool behind_owner = false;
    for (const std::shared_ptr<InputLayer>& layer : layers) {
        // The owner itself still sees the held pointer on later frames; only layers after it lose
        // it. The cleared flags need no restoring, since every layer further on is behind the
        // owner too.
        if (behind_owner) {
            in.raw.pointer_held = false;
            in.pointer_pressed = false;
        }
        in.pointer_taken_ = false;
        layer->handle(in);
        if (in.pointer_taken_ && held && !behind_owner) pointer_owner_ = layer.get();
        if (pointer_owner_ == layer.get()) behind_owner = true;
    }
    in.pointer_taken_ = false;
}

void InputChain::run_touches(InputFrame& in) {
    const std::vector<TouchPoint>& touches = in.raw.touches;
    auto down = [&](std::int64_t id) {
        return std::any_of(touches.begin(), touches.end(),
                           [&](const TouchPoint& t) { return t.id == id; });
    };
    // Forgetting lifted fingers first lets a reused id count as a new touch.
    std::erase_if(finger_owners_, [&](const auto& f) { return !down(f.first); });
    auto known = [&](std::int64_t id) {
        return std::find_if(finger_owners_.begin(), finger_owners_.end(),
                            [&](const auto& f) { return f.first == id; });
    };
    // The oldest finger that just touched, and the fingers no layer holds.
    const TouchPoint* fresh = nullptr;
    // These point into in.raw.touches and are read again between handle() calls, so a layer must
    // not change that vector.
    std::vector<const TouchPoint*> free;
    for (const TouchPoint& t : touches) {
        auto f = known(t.id);
        if (f == finger_owners_.end()) {
            // One new finger is served per frame. If two land together, the second is left out of
            // finger_owners_ and so is still new on the next frame, when it gets its own press.
            if (!fresh) fresh = &t;
        } else if (!f->second) {
            free.push_back(&t);
        }
    }
    auto point_at_a_free_finger = [&] {
        in.raw.pointer_held = !free.empty();
        // With two free fingers, frame 10 picks index 0 and frame 11 index 1, so both act in turn.
        if (!free.empty()) in.raw.pointer = free[in.frame_index % free.size()]->at;
        in.pointer_pressed = false;
    };
    if (fresh) {
        in.raw.pointer_held = true;
        in.raw.pointer = fresh->at;
        in.pointer_pressed = true;
    } else {
        point_at_a_free_finger();
    }
    pointer_was_held_ = in.raw.pointer_held;
    pointer_owner_ = nullptr;
    const std::vector<std::shared_ptr<InputLayer>> layers = layers_;
    for (const std::shared_ptr<InputLayer>& layer : layers) {
        in.pointer_taken_ = false;
        layer->handle(in);
        if (fresh && in.pointer_taken_) {
            // The finger stays with its taker; those behind see the others.
            finger_owners_.push_back({fresh->id, layer.get()});
            // Clearing `fresh` lets only the first taker own the finger. It is not in `free`, so
            // if it is the only one down, the layers behind see no pointer at all.
            fresh = nullptr;
            point_at_a_free_finger();
        }
    }
    // A null owner marks the finger as seen but untaken, which puts it among the free ones from
    // the next frame.
    if (fresh) finger_owners_.push_back({fresh->id, nullptr});
    in.pointer_taken_ = false;
}

namespace {

// Where the first live control object of each steering tag shows on screen.
ControlScreenPoints control_points(Scene& scene, Vec2 screen) {
    ControlScreenPoints points;
    Camera* cam = main_camera(scene);
    if (!cam) return points;
    struct Control {
        const char* tag;
        bool ControlScreenPoints::*has;
        Vec2 ControlScreenPoints::*at;
    };
    static const Control controls[] = {
        {"FORWARD", &ControlScreenPoints::has_forward, &ControlScreenPoints::forward},
        {"BACK", &ControlScreenPoints::has_back, &ControlScreenPoints::back},
        {"LEFT", &ControlScreenPoints::has_left, &ControlScreenPoints::left},
        {"RIGHT", &ControlScreenPoints::has_right, &ControlScreenPoints::right},
    };
    // A missing object leaves its flag false, and so does world_to_screen() returning false.
    for (const Control& c : controls)
        if (SceneObject* o = scene.find_with_tag(c.tag))
            points.*c.has = cam->world_to_screen(o->position(), screen, points.*c.at);
    return points;
}

class HudLayer : public InputLayer {
  public:
    void handle(InputFrame& in) override {
        if (!in.scene) return;
        Scene& scene = *in.scene;
        UiSystem& ui = scene.system<UiSystem>();
        ui.screen = in.screen;
        if (in.pointer_pressed && ui.click(in.raw.pointer)) in.take_pointer();
        route_typing(scene, in.raw);
        route_focus(scene, in.raw, in.screen);
        // Read last, so an edit that the click or Enter started or ended in this frame is already
        // counted.
        in.text_wanted = ui.editing_text();
    }

  private:
    // Typing, backspace and enter go to the one focused, live field.
    static void route_typing(Scene& scene, RawInput& raw) {
        // The events are cleared only once a field has received them; with no focused, live field
        // they stay in `raw` for the layers behind. Text is delivered before backspace and Enter,
        // the same order in which InputRecorder writes them.
        if (raw.typed.empty() && !raw.backspace_pressed && !raw.enter_pressed) return;
        for (SceneObject* o : scene.all_objects()) {
            auto* field = o->get_component<InputField>();
            if (!field || !field->focused() || !field->is_live()) continue;
            if (!raw.typed.empty()) field->type(raw.typed);
            if (raw.backspace_pressed) field->backspace();
            if (raw.enter_pressed) field->end_edit();
            raw.typed.clear();
            raw.backspace_pressed = raw.enter_pressed = false;
            return;
        }
    }

    // A gamepad's focus moves and presses. Up, down, left and right steer
    // while steering controls are on screen, so only then do they pass.
    static void route_focus(Scene& scene, RawInput& raw, Vec2 screen) {
        if (raw.focus_move == FocusMove::None && !raw.press_focused) return;
        HudFocus& focus = scene.system<HudFocus>();
        const bool steering =
            raw.focus_move != FocusMove::Next && raw.focus_move != FocusMove::Previous;
        if (raw.focus_move != FocusMove::None) {
            const ControlScreenPoints c = control_points(scene, screen);
            // Next and Previous move the focus even with steering controls on screen. Left, for
            // example, then only calls show() and stays in `raw` for a later layer.
            if (!steering || !(c.has_forward || c.has_back || c.has_left || c.has_right)) {
                focus.move(raw.focus_move, screen);
                raw.focus_move = FocusMove::None;
            } else {
                focus.show();
            }
        }
        if (raw.press_focused) {
            focus.press(screen);
            raw.press_focused = false;
        }
    }
};

class SteeringLayer : public InputLayer {
  public:
    void handle(InputFrame& in) override {
        ControlScreenPoints points;
        // The control positions are looked up only when keys will need them. A pointer taken by an
        // earlier layer reads as not held here, so the keys can still steer while a HUD button is
        // pressed.
        if (in.scene && in.raw.keys.any() && !in.raw.pointer_held)
            points = control_points(*in.scene, in.screen);
        InputState state = map_steering_keys(in.raw, points, in.frame_index);
        // The game's own edges: a key holding the pointer counts as a press.
        set_pointer_edges(state, was_held_);
        // Updated after the edges are set: doing it earlier would compare the frame with itself
        // and never give a press or release.
        was_held_ = state.pointer_held;
        in.state = state;
    }

  private:
    bool was_held_ = false;
};

}  // namespace

std::shared_ptr<InputLayer> make_hud_layer() {
    return std::make_shared<HudLayer>();
}

std::shared_ptr<InputLayer> make_steering_layer() {
    return std::make_shared<SteeringLayer>();
}

}  // namespace engine
