/*
 * Runs the editor inside the game: it takes over input while active, keeps a free camera, draws
 * ImGui panels over the scene and turns pointer and key input into calls on an EditSession. Each
 * frame, update feeds ImGui, runs the panels, then the world input and shortcuts, and only
 * afterwards reloads the level if an edit asked for it. The session's JSON is the truth and the
 * running scene a view of it: a drag moves the live object as a preview and is committed on
 * release. Leaving hands the edits to the content and restarts the level from the session's
 * compiled scene.
 */
#include "tools/editor/editor_mode.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "platform/content/edits_layer.h"
#include "platform/engine.h"
#include "platform/render/render_components.h"
#include "platform/scene.h"
#include "platform/scene_object.h"

namespace tools::editor {

using engine::Vec2;
using engine::Vec3;

namespace {

// A press that moves this far is a drag, not a click.
constexpr float kDragPixels = 4;
// The rotation step of Q and E (Ctrl: one degree).
constexpr float kTurnStep = 15;

// ImGui's key slots for the keys the panels use.
enum Slot {
    // These are indexes into io.KeysDown. A new key needs a slot here, a KeyMap entry in the
    // constructor and a line in update that sets it.
    kTab,
    kLeft,
    kRight,
    kUp,
    kDown,
    kBackspace,
    kDelete,
    kEnter,
    kEscape,
    kA,
    kC,
    kV,
    kX,
    kY,
    kZ,
    kSlots
};

// Projects the point onto the line and clamps to the ends. For a segment from (0, 0) to (10, 0)
// and the point (13, 4), t is 1.3, clamped to 1, and the distance to (10, 0) is 5. A segment of no
// length is treated as its start point, which avoids dividing by zero.
float distance_to_segment(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + ab * t));
}

}  // namespace

EditorMode::EditorMode(engine::Engine& engine, EditorHost host)
    : engine_(engine), host_(std::move(host)) {
    // ImGui works on one current context. The previous one is put back at the end so that another
    // user of ImGui is not left drawing into the editor's; with none before, the editor's stays
    // current.
    ImGuiContext* before = ImGui::GetCurrentContext();
    imgui_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(imgui_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // the panels' places are not written anywhere
    io.LogFilename = nullptr;
    io.KeyMap[ImGuiKey_Tab] = kTab;
    io.KeyMap[ImGuiKey_LeftArrow] = kLeft;
    io.KeyMap[ImGuiKey_RightArrow] = kRight;
    io.KeyMap[ImGuiKey_UpArrow] = kUp;
    io.KeyMap[ImGuiKey_DownArrow] = kDown;
    io.KeyMap[ImGuiKey_Backspace] = kBackspace;
    io.KeyMap[ImGuiKey_Delete] = kDelete;
    io.KeyMap[ImGuiKey_Enter] = kEnter;
    // Both Enter keys share a slot, because the input reports a single Enter.
    io.KeyMap[ImGuiKey_KeyPadEnter] = kEnter;
    io.KeyMap[ImGuiKey_Escape] = kEscape;
    io.KeyMap[ImGuiKey_A] = kA;
    io.KeyMap[ImGuiKey_C] = kC;
    io.KeyMap[ImGuiKey_V] = kV;
    io.KeyMap[ImGuiKey_X] = kX;
    io.KeyMap[ImGuiKey_Y] = kY;
    io.KeyMap[ImGuiKey_Z] = kZ;
    // The font atlas is built here, so a frame can start with no renderer
    // (headless); the window's renderer uploads it when it first draws.
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    ImGui::StyleColorsDark();
    ImGui::GetStyle().WindowRounding = 3;
    ImGui::GetStyle().Colors[ImGuiCol_WindowBg].w = 0.97f;
    ImGui::SetCurrentContext(before ? before : imgui_);
}

// The context is created and owned here, so it goes with this object, and draw data obtained from
// it must not be used afterwards.
EditorMode::~EditorMode() {
    ImGui::DestroyContext(imgui_);
}

// Returns null until a frame has been finished since the mode was entered, because ImGui has draw
// data only after Render. The pointer belongs to the context and is good until its next frame
// starts.
ImDrawData* EditorMode::draw_data() const {
    if (!active_ || !drew_) return nullptr;
    ImGui::SetCurrentContext(imgui_);
    return ImGui::GetDrawData();
}

// Replaces the raw input with an idle one but carries over two things: the quit request, so the
// window can still close, and the tool input.
void EditorMode::handle(engine::InputFrame& in) {
    if (!active_) return;
    // Everything is the editor's: the HUD and the steering see an idle frame.
    if (in.raw.pointer_held) in.take_pointer();
    const bool quit = in.raw.quit_requested;
    const engine::ToolInput tool = in.raw.tool;
    in.raw = engine::RawInput{};
    in.raw.quit_requested = quit;
    in.raw.tool = tool;
    in.pointer_pressed = false;
}

// The common end of an edit: shows the error or the success text, and on success asks for a
// reload. The reload is only flagged, so callers may go on using scene objects for the rest of
// their work.
void EditorMode::report(const std::string& error, const std::string& done) {
    status_ = error.empty() ? done : error;
    if (error.empty()) rebuild_pending_ = true;
}

// The session is built in a local and moved into place only once it is ok, so a failure returns
// false without replacing session_ or pausing the game. update also calls this to start over when
// the running scene has changed.
bool EditorMode::enter() {
    engine::Scene* scene = engine_.scene();
    if (!scene) {
        status_ = "no scene to edit";
        return false;
    }
    auto session = std::make_unique<EditSession>(engine_.content(), scene->name());
    if (!session->ok()) {
        status_ = session->problem();
        engine_.warn("cannot edit \"" + scene->name() + "\": " + status_);
        return false;
    }
    session_ = std::move(session);
    // A new session counts its revisions from 0, so the largest value cannot be mistaken for its
    // first one.
    lint_revision_ = ~0ull;
    palette_for_ = "\x01";
    active_ = true;
    placing_.clear();
    drag_ = Drag::None;
    // The free camera starts over what the player was looking at.
    if (engine::Camera* cam = engine::main_camera(*scene)) {
        const Vec3 eye = cam->object().position();
        const Vec3 ahead = cam->object().forward();
        // Without ground ahead of the camera, a point 60 units along its view serves as the
        // target. The distance is clamped to 20 to 400, so the free camera may start nearer or
        // further than the game's did.
        Vec3 target = eye + ahead * 60.0f;
        if (auto g = ground_point(*scene, eye, ahead)) target = *g;
        camera_.target = target;
        camera_.distance = std::clamp(glm::length(eye - target), 20.0f, 400.0f);
        // Yaw is measured from the z axis towards x: looking along +z gives 0 degrees and along +x
        // gives 90.
        camera_.yaw = glm::degrees(std::atan2(ahead.x, ahead.z));
    }
    // The host's callbacks are optional; calling an empty std::function would throw.
    if (host_.set_paused) host_.set_paused(true);
    if (host_.set_hud_hidden) host_.set_hud_hidden(true);
    status_ = "editing \"" + session_->scene_name() + "\" (F2 plays on)";
    engine_.log("edit mode: \"" + session_->scene_name() + "\"");
    return true;
}

// Order matters: the layer and the compiled scene are read from the session before it is reset,
// and the name is copied for the log line that follows. The content gets the edits here in memory
// only; writing them to disk is left to save().
void EditorMode::leave() {
    if (!active_) return;
    active_ = false;
    drew_ = false;
    const std::string name = session_->scene_name();
    // The content keeps the edits (saved or not) and the level starts anew with them.
    engine_.content().set_scene_edits(name, session_->layer());
    engine_.load_scene_def(session_->compiled());
    session_.reset();
    if (host_.set_hud_hidden) host_.set_hud_hidden(false);
    if (host_.set_paused) host_.set_paused(false);
    engine_.log("edit mode left; \"" + name + "\" plays on with its edits");
}

// Finds the live object for a session path: the first segment among the objects without a parent,
// each later one among the children of the last. Returns null as soon as a segment is missing. The
// result belongs to the scene running now, so it is looked up again when needed and not kept
// across a reload.
engine::SceneObject* EditorMode::object_at(const std::string& path) const {
    engine::Scene* scene = engine_.scene();
    if (!scene || path.empty()) return nullptr;
    engine::SceneObject* at = nullptr;
    for (const std::string& name : engine::edits::split_path(path)) {
        if (!at) {
            for (engine::SceneObject* o : scene->all_objects())
                if (!o->parent() && o->name() == name) {
                    at = o;
                    break;
                }
        } else {
            at = at->child(name);
        }
        if (!at) return nullptr;
    }
    return at;
}

// Gives nothing without a scene or camera, or when the ray meets no ground, as it may when the
// pointer is above the horizon.
std::optional<Vec3> EditorMode::pointer_ground(Vec2 pointer, Vec2 screen) const {
    engine::Scene* scene = engine_.scene();
    engine::Camera* cam = scene ? engine::main_camera(*scene) : nullptr;
    if (!cam) return std::nullopt;
    const auto ray = cam->screen_ray(pointer, screen);
    return ground_point(*scene, ray.origin, ray.direction);
}

// Gives the screen positions of the three axis handles, used both to draw them and to test
// presses, so the two agree. False means there is nothing to grab.
bool EditorMode::handle_ends(Vec2 screen, Vec2& origin, Vec2 ends[3]) const {
    if (!session_ || session_->selected().empty()) return false;
    engine::Scene* scene = engine_.scene();
    engine::Camera* cam = scene ? engine::main_camera(*scene) : nullptr;
    engine::SceneObject* o = object_at(session_->selected());
    if (!cam || !o) return false;
    const Vec3 p = o->position();
    // The length grows with the camera distance, which keeps the handles about the same size on
    // screen: at distance 100 they are 12 units long.
    const float len = camera_.distance * 0.12f;
    if (!cam->world_to_screen(p, screen, origin)) return false;
    const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    // An end that cannot be projected is folded onto the origin. The press test asks for more than
    // 4 pixels of length, so such a handle cannot be grabbed.
    for (int a = 0; a < 3; ++a)
        if (!cam->world_to_screen(p + axes[a] * len, screen, ends[a])) ends[a] = origin;
    return true;
}

// Runs every frame, because a rebuild brings in a new scene whose camera and steering objects
// start from their own settings again.
void EditorMode::place_camera() {
    engine::Scene* scene = engine_.scene();
    engine::Camera* cam = scene ? engine::main_camera(*scene) : nullptr;
    if (!cam) return;
    // The on-screen steering controls ride on the camera: out of the free view.
    for (const char* tag : {"FORWARD", "BACK", "LEFT", "RIGHT"})
        for (engine::SceneObject* o : scene->find_all_with_tag(tag)) o->set_active(false);
    cam->object().set_pose(camera_.eye(), camera_.rotation());
}

// The flag is cleared first, so one request causes one reload however many edits were made in the
// frame.
void EditorMode::rebuild() {
    rebuild_pending_ = false;
    if (!session_) return;
    // The level as edited, from its start; edit mode keeps it paused.
    engine_.load_scene_def(session_->compiled());
}

std::string EditorMode::edit_field(const std::string& path, const std::string& component,
                                   const std::string& field, const std::string& text) {
    // Parses without exceptions and takes text that is not JSON as a string: 12 becomes a number,
    // true a boolean, [1, 2, 3] an array and House the string "House". To give a string that looks
    // like a number, the text needs its own quotes.
    json value = json::parse(text, nullptr, false);
    if (value.is_discarded()) value = text;  // a plain word: a string
    const std::string key = component + "." + field;
    const std::string error =
        session_ ? session_->set_field(path, component, field, value) : std::string("not editing");
    // Keeps the refusal under its component and field so field_error can return it later; a
    // success clears it.
    if (error.empty())
        field_errors_.erase(key);
    else
        field_errors_[key] = error;
    report(error, "\"" + path + "\": " + key + " = " + value.dump());
    return error;
}

std::string EditorMode::field_error(const std::string& component, const std::string& field) const {
    auto it = field_errors_.find(component + "." + field);
    return it == field_errors_.end() ? "" : it->second;
}

void EditorMode::update(const engine::RawInput& raw, double real_dt) {
    // The toggle takes up the whole frame. The button state is stored so that a pointer held
    // across the switch does not count as a new press in the next frame.
    if (raw.tool.edit_pressed) {
        if (active_)
            leave();
        else
            enter();
        was_held_ = raw.pointer_held;
        return;
    }
    if (!active_) return;
    // The scene went (a load by the game, a reload): edit what runs now.
    if (!engine_.scene() || engine_.scene()->name() != session_->scene_name()) {
        // Turned off before trying again, so a failed enter leaves the mode off. The session is
        // then dropped and the host unpaused, since leave, which normally does this, is not run.
        active_ = false;
        if (!enter()) {
            session_.reset();
            if (host_.set_paused) host_.set_paused(false);
            if (host_.set_hud_hidden) host_.set_hud_hidden(false);
            return;
        }
    }
    const Vec2 screen = engine_.screen_size();

    ImGui::SetCurrentContext(imgui_);
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(screen.x, screen.y);
    // ImGui expects a time step above zero, so a frame measured as zero is raised to a tenth of a
    // millisecond.
    io.DeltaTime = static_cast<float>(std::max(real_dt, 1e-4));
    io.MousePos = ImVec2(raw.pointer.x, raw.pointer.y);
    io.MouseDown[0] = raw.pointer_held;
    io.MouseDown[1] = raw.tool.secondary_held;
    io.MouseDown[2] = raw.tool.middle_held;
    io.MouseWheel = raw.tool.wheel;
    io.KeyCtrl = raw.tool.ctrl;
    io.KeyShift = raw.tool.shift;
    // Most of these keys arrive as "pressed this frame" and have no release event. Clearing all of
    // them first makes each one down for just the frame that reports it.
    std::fill(std::begin(io.KeysDown), std::end(io.KeysDown), false);
    io.KeysDown[kTab] = raw.tool.tab_pressed;
    io.KeysDown[kLeft] = raw.tool.arrows[0];
    io.KeysDown[kRight] = raw.tool.arrows[1];
    io.KeysDown[kUp] = raw.tool.arrows[2];
    io.KeysDown[kDown] = raw.tool.arrows[3];
    io.KeysDown[kBackspace] = raw.backspace_pressed;
    io.KeysDown[kDelete] = raw.tool.delete_pressed;
    io.KeysDown[kEnter] = raw.enter_pressed;
    io.KeysDown[kEscape] = raw.tool.escape_pressed;
    for (char c : raw.tool.letters) {
        if (c == 'a') io.KeysDown[kA] = true;
        if (c == 'c') io.KeysDown[kC] = true;
        if (c == 'v') io.KeysDown[kV] = true;
        if (c == 'x') io.KeysDown[kX] = true;
        if (c == 'y') io.KeysDown[kY] = true;
        if (c == 'z') io.KeysDown[kZ] = true;
    }
    // With Ctrl held the letters are shortcuts, so they are kept from being typed into a focused
    // field as well.
    if (!raw.typed.empty() && !raw.tool.ctrl) io.AddInputCharactersUTF8(raw.typed.c_str());

    ImGui::NewFrame();
    // NewFrame works out whether ImGui wants the mouse or the text input, so both are read after
    // it. They keep a click on a panel or typing in a field from also acting on the world.
    const bool want_mouse = io.WantCaptureMouse;
    const bool want_keys = io.WantTextInput;
    panels(screen);
    // What the panels did is done; now the world under the pointer.
    if (session_) {
        scene_input(raw, screen, want_mouse, want_keys);
        shortcuts(raw, want_keys);
    }
    // Comes after the panels and the input handling, since those hold pointers into the scene that
    // is reloaded here. It comes before place_camera and the outline so that both work on the new
    // scene.
    if (rebuild_pending_) rebuild();
    place_camera();
    if (session_) outline_selection(screen);
    // Render closes the ImGui frame and must follow the last drawing call, the outline included;
    // only then does draw_data have something to return.
    ImGui::Render();
    drew_ = true;
}

// Follows one left-button gesture through press, hold and release, with the state kept in members
// between frames. The press picks the kind of drag, the hold previews it on the live object, and
// the release commits a move, places a template or selects.
void EditorMode::scene_input(const engine::RawInput& raw, Vec2 screen, bool want_mouse,
                             bool want_keys) {
    (void)want_keys;
    const Vec2 p = raw.pointer;
    const Vec2 delta = p - last_pointer_;
    const bool pressed = raw.pointer_held && !was_held_;
    const bool released = !raw.pointer_held && was_held_;
    engine::Scene* scene = engine_.scene();

    // Camera: right drag orbits, middle drag (or Shift + right) pans, the wheel zooms.
    if (!want_mouse || was_secondary_ || was_middle_) {
        if (raw.tool.secondary_held && was_secondary_ && !raw.tool.shift)
            camera_.orbit(delta.x * 0.3f, delta.y * 0.3f);
        if ((raw.tool.middle_held && was_middle_) ||
            (raw.tool.secondary_held && was_secondary_ && raw.tool.shift))
            camera_.pan(-delta.x * 0.15f, delta.y * 0.15f);
    }
    if (!want_mouse && raw.tool.wheel != 0) {
        if (raw.tool.shift && !session_->selected().empty()) {
            // Shift + wheel scales the selection uniformly.
            const float s =
                session_->scale(session_->selected()).x * std::pow(1.1f, raw.tool.wheel);
            report(session_->set_scale(session_->selected(), s));
        } else {
            camera_.zoom(raw.tool.wheel);
        }
    }

    if (pressed) {
        // Where the press began decides the whole gesture: one begun on a panel does nothing to
        // the world even if it is released there.
        pressed_in_world_ = !want_mouse;
        press_at_ = p;
        drag_ = Drag::None;
        if (pressed_in_world_ && scene) {
            Vec2 origin, ends[3];
            int axis = -1;
            if (placing_.empty() && handle_ends(screen, origin, ends))
                for (int a = 0; a < 3; ++a)
                    if (glm::length(ends[a] - origin) > 4 &&
                        distance_to_segment(p, origin + (ends[a] - origin) * 0.35f, ends[a]) < 6)
                        axis = a;
            engine::SceneObject* o = object_at(session_->selected());
            if (axis >= 0 && o) {
                drag_ = Drag::Axis;
                drag_axis_ = axis;
                drag_start_ = session_->position(session_->selected());
                drag_now_ = drag_start_;
            } else if (o && placing_.empty()) {
                // A press on the selection may become a drag along the ground.
                engine::Camera* cam = engine::main_camera(*scene);
                const auto ray = cam->screen_ray(p, screen);
                const auto under = objects_under(*scene, *session_, ray.origin, ray.direction);
                // Only a press on the selection when it is nearest can start a ground drag. A
                // press on anything else stays a click, so it selects without moving something by
                // accident.
                if (!under.empty() && under.front() == session_->selected()) {
                    drag_ = Drag::Pending;
                    drag_start_ = session_->position(session_->selected());
                    drag_now_ = drag_start_;
                    const Vec3 world = o->position();
                    // The height above the ground is kept during the drag: an object at 5 over
                    // ground at 2 has a lift of 3, and over ground at 7 it is set to 10.
                    drag_lift_ = world.y - ground_height(*scene, world.x, world.z, world.y);
                    // The offset from the object to the ground point grabbed is subtracted later,
                    // so the object does not jump to the pointer when the drag starts.
                    if (auto g = pointer_ground(p, screen)) drag_grab_ = *g - world;
                }
            }
        }
    }

    if (raw.pointer_held && pressed_in_world_ && scene) {
        engine::SceneObject* o = object_at(session_->selected());
        // Until the pointer has moved more than the threshold the gesture stays Pending, and a
        // release then counts as a click, which can select the next object beneath.
        if (drag_ == Drag::Pending && glm::length(p - press_at_) > kDragPixels)
            drag_ = Drag::Ground;
        if (drag_ == Drag::Ground && o) {
            if (auto g = pointer_ground(p, screen)) {
                Vec3 world = *g - drag_grab_;
                world.y = ground_height(*scene, world.x, world.z, world.y) + drag_lift_;
                // The file holds the local position; a top-level object's is its world one.
                const Vec3 local =
                    o->parent()
                        ? Vec3(glm::inverse(o->parent()->world_matrix()) * glm::vec4(world, 1))
                        : world;
                drag_now_ = local;
                // Moves only the live object, as a preview. The session is untouched until
                // release, so a long drag is not compiled every frame.
                o->set_position(world);
            }
        } else if (drag_ == Drag::Axis && o) {
            Vec2 origin, ends[3];
            if (handle_ends(screen, origin, ends)) {
                const Vec2 along = ends[drag_axis_] - origin;
                const float len2 = glm::dot(along, along);
                // A handle seen nearly end-on is too short on screen to give a useful direction,
                // and the division by its squared length would blow up small movements.
                if (len2 > 1) {
                    const float world_len = camera_.distance * 0.12f;
                    // Projects the pointer's movement onto the handle and converts pixels to world
                    // units. With a handle 100 pixels long and 12 units in the world, 10 pixels
                    // along it move the object by 1.2; movement across it has no effect.
                    const float moved = glm::dot(delta, along) / len2 * world_len;
                    Vec3 axis(0);
                    axis[drag_axis_] = 1;
                    drag_now_ += axis * moved;
                    o->set_position(o->position() + axis * moved);
                }
            }
        }
    }

    if (released && pressed_in_world_ && scene) {
        // A copy, because the edit below replaces the session's selection and the message still
        // needs the name.
        const std::string sel = session_->selected();
        if (drag_ == Drag::Ground || drag_ == Drag::Axis) {
            // The whole drag becomes one move with the last previewed position, so a single undo
            // takes it back.
            report(session_->move(sel, drag_now_), "moved \"" + sel + "\"");
        } else if (!placing_.empty()) {
            // The template stays armed when the pointer is over no ground or the placement is
            // refused, so the next click can try again.
            if (auto g = pointer_ground(p, screen)) {
                std::string placed;
                const std::string error = session_->place(placing_, *g, &placed);
                report(error, "placed \"" + placed + "\"");
                if (error.empty()) placing_.clear();
            }
        } else {
            engine::Camera* cam = engine::main_camera(*scene);
            if (cam) {
                const auto ray = cam->screen_ray(p, screen);
                session_->click(objects_under(*scene, *session_, ray.origin, ray.direction));
            }
        }
        drag_ = Drag::None;
        pressed_in_world_ = false;
    }

    // Stored at the very end, since the press, release and movement tests above compare this frame
    // with the previous one.
    was_held_ = raw.pointer_held;
    was_secondary_ = raw.tool.secondary_held;
    was_middle_ = raw.tool.middle_held;
    last_pointer_ = p;
}

void EditorMode::shortcuts(const engine::RawInput& raw, bool want_keys) {
    if (want_keys) return;  // typing into a field
    // A reference to the session's own selection, so the later tests see what an undo, a redo or a
    // duplicate earlier in this call has just selected.
    const std::string& sel = session_->selected();
    auto has = [&](char c) { return raw.tool.letters.find(c) != std::string::npos; };
    if (raw.tool.ctrl) {
        if (has('z') && !raw.tool.shift) {
            // The empty error makes report show the text and ask for a reload, which an undo needs
            // as much as an edit does. Nothing happens when there is no step left.
            if (session_->undo()) report("", "undone");
        } else if (has('y') || (has('z') && raw.tool.shift)) {
            if (session_->redo()) report("", "redone");
        }
        if (has('d') && !sel.empty()) {
            std::string copy;
            const std::string error = session_->duplicate(sel, &copy);
            report(error, "duplicated as \"" + copy + "\"");
        }
        if (has('s')) {
            // Sets the status directly instead of through report, because saving changes nothing
            // in the scene and needs no reload.
            const std::string error = session_->save();
            status_ = error.empty()
                          ? "saved " + engine_.content().scene_edits_file(session_->scene_name())
                          : error;
        }
    } else if (!sel.empty() && has('f')) {
        if (engine::SceneObject* o = object_at(sel)) camera_.target = o->position();
    }
    // Q and E turn the selection about the vertical axis in steps; with Ctrl, freely.
    if (!sel.empty() && (has('q') || has('e'))) {
        Vec3 r = session_->rotation(sel);
        r.y += (has('e') ? 1.0f : -1.0f) * (raw.tool.ctrl ? 1.0f : kTurnStep);
        // Snaps to whole steps after turning, so an odd angle falls into line: from 20 degrees, E
        // gives 35, rounded to 30, and Q gives 5, rounded to 0. With Ctrl the same keys give 21
        // and 19.
        if (!raw.tool.ctrl) r.y = std::round(r.y / kTurnStep) * kTurnStep;
        report(session_->rotate(sel, r), "turned \"" + sel + "\"");
    }
    if (raw.tool.delete_pressed && !sel.empty()) {
        // Copied because a successful remove empties the selection that sel refers to, and the
        // message would name nothing.
        const std::string gone = sel;
        report(session_->remove(gone), "removed \"" + gone + "\"");
    }
    if (raw.tool.escape_pressed) placing_.clear();
}

// Draws on ImGui's foreground list, so it must run between NewFrame and Render; the lines lie over
// the panels as well.
void EditorMode::outline_selection(Vec2 screen) {
    engine::Scene* scene = engine_.scene();
    engine::Camera* cam = scene ? engine::main_camera(*scene) : nullptr;
    engine::SceneObject* root = object_at(session_->selected());
    if (!cam || !root) return;
    ImDrawList* draw = ImGui::GetForegroundDrawList();
    const ImU32 yellow = IM_COL32(255, 220, 40, 255);
    // Every drawn part of the selection: the edges of its bounds.
    std::vector<engine::SceneObject*> stack = {root};
    int parts = 0;
    // The limit counts parts with an active mesh, not objects visited, and keeps a very large
    // selection from filling the draw list.
    while (!stack.empty() && parts < 400) {
        engine::SceneObject* o = stack.back();
        stack.pop_back();
        // Children are queued before the mesh test, so a parent that draws nothing itself still
        // has its parts outlined.
        for (engine::SceneObject* c : o->children()) stack.push_back(c);
        auto* mesh = o->get_component<engine::MeshRenderer>();
        if (!mesh || !o->active_in_scene()) continue;
        ++parts;
        Vec2 corners[8];
        bool all = true;
        for (int i = 0; i < 8; ++i) {
            // The three bits of i choose the side on x, y and z of a unit cube: 5 is binary 101
            // and gives (0.5, -0.5, 0.5). The world matrix then brings in the part's size, turn
            // and place.
            const Vec3 local((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f,
                             (i & 4) ? 0.5f : -0.5f);
            const Vec3 world = Vec3(o->world_matrix() * glm::vec4(local, 1));
            all = cam->world_to_screen(world, screen, corners[i]) && all;
        }
        // One corner that cannot be projected drops the whole box, since its edges would run to a
        // meaningless point.
        if (!all) continue;
        // Each pair differs in one bit of the corner number, so it is an edge along one axis: four
        // along x, four along y, four along z.
        static const int edges[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                                         {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
        for (const auto& e : edges)
            draw->AddLine(ImVec2(corners[e[0]].x, corners[e[0]].y),
                          ImVec2(corners[e[1]].x, corners[e[1]].y), yellow, 1.5f);
    }
    // The axis handles: red x, green y, blue z.
    Vec2 origin, ends[3];
    if (handle_ends(screen, origin, ends)) {
        const ImU32 colours[3] = {IM_COL32(230, 60, 60, 255), IM_COL32(60, 220, 60, 255),
                                  IM_COL32(70, 120, 255, 255)};
        // Uses the same ends as the press test in scene_input; a change to the handles' geometry
        // belongs in handle_ends so that both follow.
        for (int a = 0; a < 3; ++a) {
            draw->AddLine(ImVec2(origin.x, origin.y), ImVec2(ends[a].x, ends[a].y), colours[a],
                          3.0f);
            draw->AddCircleFilled(ImVec2(ends[a].x, ends[a].y), 5.0f, colours[a]);
        }
    }
}

}  // namespace tools::editor
