/*
 * Hooks the level editor into the game window at the front of the input layers, after each step
 * and in the drawing over the HUD. The step callback drives the editor and holds the game paused
 * while it is active. The destructor takes all three hooks out.
 */
#include "app/window_editor.h"

#include <imgui.h>

WindowEditor::WindowEditor(engine::GameWindow& game, bool start_editing)
    : game_(game), start_(start_editing) {
    tools::editor::EditorHost host;
    host.set_paused = [this](bool paused) { game_.set_paused(paused); };
    host.set_hud_hidden = [this](bool hidden) { game_.set_hud_hidden(hidden); };
    editor_ = std::make_shared<tools::editor::EditorMode>(game.engine(), host);
    game.engine().input_layers().push_front(editor_);
    game.after_step = [this](const engine::RawInput& raw, double dt) {
        // Waits until a scene exists, then clears the request so it acts once.
        if (start_ && game_.engine().scene()) {
            start_ = false;
            editor_->enter();
        }
        editor_->update(raw, dt);
        // Scenes started anew while editing set their own time scale: edit mode stays paused.
        if (editor_->active()) game_.set_paused(true);
    };
    game.renderer().over_hud = [this](int width, int height) {
        if (ImDrawData* d = editor_->draw_data()) drawer_.draw(d, width, height);
    };
}

WindowEditor::~WindowEditor() {
    // Both callbacks capture this, so they must not outlive it.
    game_.after_step = nullptr;
    game_.renderer().over_hud = nullptr;
    game_.engine().input_layers().remove(editor_.get());
}
