// Edit mode in the game window: F2 pauses the level and hands the pointer
// and the keys to the editor (the front input layer, so the HUD and the
// steering see nothing), a free camera orbits the level, and Dear ImGui
// panels list the objects, the template palette, the selection's fields and
// the scene rules' problems. F2 again plays on with the edits applied.
//
// The window calls update() once a frame, after the engine's frame, with the
// frame's raw input; the same calls drive it headless in the tests.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/input_layers.h"
#include "tools/editor/edit_session.h"
#include "tools/editor/picking.h"

struct ImGuiContext;
struct ImDrawData;

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine

namespace tools::editor {

// What edit mode asks of the game around it.
struct EditorHost {
    std::function<void(bool paused)> set_paused;
    std::function<void(bool hidden)> set_hud_hidden;
};

class EditorMode : public engine::InputLayer {
  public:
    explicit EditorMode(engine::Engine& engine, EditorHost host = {});
    ~EditorMode() override;
    EditorMode(const EditorMode&) = delete;
    EditorMode& operator=(const EditorMode&) = delete;

    // The front input layer: in edit mode it takes every press.
    void handle(engine::InputFrame& in) override;
    // Once a frame, after the engine's: F2, the camera, picking and dragging,
    // the shortcuts and the panels; the running scene is rebuilt after an edit.
    void update(const engine::RawInput& raw, double real_dt);

    bool active() const { return active_; }
    // Enters edit mode on the running scene; false (and status() says why)
    // when there is none or its file cannot be read.
    bool enter();
    // Plays on: the edits go to the content (in memory, saved or not) and
    // the level starts anew from it.
    void leave();

    EditSession* session() { return session_.get(); }
    OrbitCamera& camera() { return camera_; }
    // The last message: an edit refused, a save done.
    const std::string& status() const { return status_; }

    // The palette's choice: the next click on the ground places it.
    void arm_placing(const std::string& template_name) { placing_ = template_name; }
    const std::string& placing() const { return placing_; }
    // A field edited as text: JSON ("12", "true", "[1, 2, 3]"), or a plain
    // word taken as a string. The refusal stays beside the field.
    std::string edit_field(const std::string& path, const std::string& component,
                           const std::string& field, const std::string& text);
    std::string field_error(const std::string& component, const std::string& field) const;

    // What ImGui drew in the last update (null when not in edit mode).
    ImDrawData* draw_data() const;

    // The running scene's object at a path of the session, or null.
    engine::SceneObject* object_at(const std::string& path) const;
    // The selection's axis handle ends on screen (x, y, z), for drawing and dragging.
    bool handle_ends(engine::Vec2 screen, engine::Vec2& origin, engine::Vec2 ends[3]) const;

  private:
    void scene_input(const engine::RawInput& raw, engine::Vec2 screen, bool want_mouse,
                     bool want_keys);
    void shortcuts(const engine::RawInput& raw, bool want_keys);
    void panels(engine::Vec2 screen);
    void outline_selection(engine::Vec2 screen);
    void place_camera();
    void rebuild();
    void report(const std::string& error, const std::string& done = "");
    std::optional<engine::Vec3> pointer_ground(engine::Vec2 pointer, engine::Vec2 screen) const;

    engine::Engine& engine_;
    EditorHost host_;
    bool active_ = false;
    std::unique_ptr<EditSession> session_;
    OrbitCamera camera_;
    std::string status_;
    std::string placing_;
    bool rebuild_pending_ = false;
    ImGuiContext* imgui_ = nullptr;
    bool drew_ = false;

    // The pointer's gesture.
    bool was_held_ = false, was_secondary_ = false, was_middle_ = false;
    engine::Vec2 last_pointer_{0, 0}, press_at_{0, 0};
    bool pressed_in_world_ = false;
    enum class Drag { None, Pending, Ground, Axis } drag_ = Drag::None;
    int drag_axis_ = 0;
    engine::Vec3 drag_start_{0}, drag_grab_{0};
    float drag_lift_ = 0;  // the object's height above the ground where the drag began
    engine::Vec3 drag_now_{0};

    // Inspector state: the text being typed into each field, and refusals.
    std::string inspected_;
    std::map<std::string, std::string> field_text_;
    std::map<std::string, std::string> field_errors_;
    std::string object_filter_, palette_filter_;
    // The scene rules run once per change of the scene, not every frame.
    std::uint64_t lint_revision_ = ~0ull;
    std::vector<EditSession::Problem> problems_;
    std::string palette_for_ = "\x01";
    std::vector<PaletteEntry> palette_;
};

}  // namespace tools::editor
