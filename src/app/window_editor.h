// The level editor in the game window: F2 in a level (or at once, for
// `tornado edit SCENE`) enters edit mode; its panels are drawn over the HUD.
#pragma once

#include <memory>

#include "platform/gl/gl_imgui.h"
#include "platform/sdl/game_window.h"
#include "tools/editor/editor_mode.h"

class WindowEditor {
  public:
    WindowEditor(engine::GameWindow& game, bool start_editing);
    ~WindowEditor();
    WindowEditor(const WindowEditor&) = delete;
    WindowEditor& operator=(const WindowEditor&) = delete;

  private:
    engine::GameWindow& game_;
    std::shared_ptr<tools::editor::EditorMode> editor_;
    engine::gl::ImGuiDrawer drawer_;
    bool start_;
};
