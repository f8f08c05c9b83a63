// The frame's input step: raw device input (window or script) becomes what
// the game reads. Steering keys hold the pointer over the control objects;
// presses of the real pointer go to HUD buttons and text fields; typing goes
// to the focused field. The window and the headless runner share this code.
#include "platform/engine.h"
#include "platform/render/render_components.h"
#include "platform/scene.h"
#include "platform/ui/hud_focus.h"
#include "platform/ui/ui.h"

namespace engine {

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
    for (const Control& c : controls)
        if (SceneObject* o = scene.find_with_tag(c.tag))
            points.*c.has = cam->world_to_screen(o->position(), screen, points.*c.at);
    return points;
}

// Typing, backspace and enter go to the one focused, live field.
void route_typing(Scene& scene, const RawInput& raw) {
    if (raw.typed.empty() && !raw.backspace_pressed && !raw.enter_pressed) return;
    for (SceneObject* o : scene.all_objects()) {
        auto* field = o->get_component<InputField>();
        if (!field || !field->focused() || !field->is_live()) continue;
        if (!raw.typed.empty()) field->type(raw.typed);
        if (raw.backspace_pressed) field->backspace();
        if (raw.enter_pressed) field->end_edit();
        return;
    }
}

// A gamepad's focus moves and presses. Up, down, left and right steer while
// steering controls are on screen, so only then do they leave the focus be.
void route_focus(Scene& scene, const RawInput& raw, Vec2 screen) {
    if (raw.focus_move == FocusMove::None && !raw.press_focused) return;
    HudFocus& focus = scene.system<HudFocus>();
    const bool steering =
        raw.focus_move != FocusMove::Next && raw.focus_move != FocusMove::Previous;
    if (raw.focus_move != FocusMove::None) {
        const ControlScreenPoints c = control_points(scene, screen);
        if (!steering || !(c.has_forward || c.has_back || c.has_left || c.has_right))
            focus.move(raw.focus_move, screen);
        else
            focus.show();
    }
    if (raw.press_focused) focus.press(screen);
}

}  // namespace

void Engine::sample_input() {
    Scene* scene = scene_.get();
    ControlScreenPoints points;
    if (scene && raw_input_.keys.any() && !raw_input_.pointer_held)
        points = control_points(*scene, screen_size_);
    InputState in = map_steering_keys(raw_input_, points, clock_.frame);
    set_pointer_edges(in, pointer_was_held_);
    pointer_was_held_ = in.pointer_held;
    input_ = in;

    // Only a real press reaches the HUD: keys hold the pointer over the
    // steering controls, which are scene objects, not buttons.
    const bool pressed = raw_input_.pointer_held && !raw_pointer_was_held_;
    raw_pointer_was_held_ = raw_input_.pointer_held;
    if (!scene) return;
    UiSystem& ui = scene->system<UiSystem>();
    ui.screen = screen_size_;
    if (pressed) ui.click(raw_input_.pointer);
    route_typing(*scene, raw_input_);
    route_focus(*scene, raw_input_, screen_size_);
}

}  // namespace engine
