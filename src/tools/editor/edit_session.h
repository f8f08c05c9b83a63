// The level editor's model: one scene's JSON as the designer edits it, over
// the generated file it started from. Every edit is one command on an undo
// list, checked by compiling the edited scene with the loader (an edit the
// loader refuses changes nothing and says why). Saving writes the difference
// from the generated scene as its edits layer (scenes/NAME.edits.json).
// Nothing here draws or reads input: the window's editor drives it, and the
// tests drive it headless.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/content/content.h"
#include "platform/math.h"

namespace tools::editor {

using json = nlohmann::json;

// One entry of the hierarchy list: an object's path and how deep it sits.
struct ListedObject {
    std::string path;
    int depth = 0;
};

// A template of the palette: its name and what it is made of.
struct PaletteEntry {
    std::string name;
    std::string summary;  // "House: MeshRenderer, BoxCollider, Walldestroy"
};

class EditSession {
  public:
    // Starts editing `scene` as the content holds it, its saved edits applied.
    EditSession(engine::Content& content, std::string scene);

    // False when the scene could not be read or its edits do not apply;
    // `problem()` says why.
    bool ok() const { return ok_; }
    const std::string& problem() const { return problem_; }
    const std::string& scene_name() const { return scene_; }

    // The scene as edited, and as last compiled (never null once ok()).
    const json& scene() const { return current_; }
    const engine::SceneDef& compiled() const { return *compiled_; }

    // The hierarchy in scene order; `filter` keeps the objects whose path
    // holds it, case ignored.
    std::vector<ListedObject> objects(const std::string& filter = "") const;
    bool exists(const std::string& path) const;
    // An object's own transform as the scene file gives it.
    engine::Vec3 position(const std::string& path) const;
    engine::Vec3 rotation(const std::string& path) const;  // Euler degrees
    engine::Vec3 scale(const std::string& path) const;

    // Selection; "" for none.
    const std::string& selected() const { return selected_; }
    void select(const std::string& path);
    // A click: `under` are the objects under the pointer, nearest first. A
    // first click takes the nearest; clicking the same place again takes the
    // next one beneath, and so on round.
    void click(const std::vector<std::string>& under);

    // Edits. Each returns "" when applied (one step on the undo list), else
    // why it was refused, and then nothing has changed.
    std::string move(const std::string& path, engine::Vec3 position);
    std::string rotate(const std::string& path, engine::Vec3 euler_degrees);
    std::string set_scale(const std::string& path, float uniform);
    std::string remove(const std::string& path);
    // A copy of a top-level object beside it, named as the next free "Name (n)".
    std::string duplicate(const std::string& path, std::string* copy = nullptr);
    // A template placed at `position`, top-level, selected.
    std::string place(const std::string& template_name, engine::Vec3 position,
                      std::string* placed = nullptr);
    // One designer field of a component on the object; `value` is JSON as the
    // scene file would hold it. A field the type does not have, or a value
    // the loader refuses, is refused with the loader's message.
    std::string set_field(const std::string& path, const std::string& component,
                          const std::string& field, const json& value);

    // Bumped by every change of the scene (an edit, an undo, a redo).
    std::uint64_t revision() const { return revision_; }

    bool can_undo() const { return done_ > 0; }
    bool can_redo() const { return done_ < history_.size(); }
    bool undo();
    bool redo();
    // Edits since the last save.
    bool dirty() const { return saved_at_ != done_; }

    // The edits layer of the scene as it stands (its difference from the
    // generated file).
    json layer() const;
    // Writes the layer beside the scene's file (replacing it whole, through a
    // temporary file), or removes it when there is no edit left. The content
    // then loads the edited scene. "" on success, else the error.
    std::string save();

    // The scene rules' problems on the scene as edited, each with the path of
    // the object it points at ("" when it points at none).
    struct Problem {
        std::string text;
        std::string path;
    };
    std::vector<Problem> lint() const;

    // The palette: every template, `filter` matched against the name and its
    // components, case ignored.
    std::vector<PaletteEntry> palette(const std::string& filter = "") const;

    // The object path a JSON pointer into the scene lands in
    // ("/objects/3/children/1/components/0" -> "Farm/Barn"), or "".
    std::string path_at_pointer(const std::string& pointer) const;

    // The designer fields of a component on an object, as the registry
    // describes them: the value the file gives (null when it leaves the field
    // out) and the default the component starts with.
    struct FieldRow {
        std::string name;
        std::string kind;  // "float", "object", ...
        json value;
        std::string default_text;
        // For an object reference: the name it looks up is not in the scene.
        bool dangling = false;
    };
    std::vector<FieldRow> fields(const std::string& path, const std::string& component) const;
    // The objects a component looks up by name, and whether the scene as
    // edited holds an active one of that name.
    struct LookupRow {
        std::string name;
        bool found = false;
    };
    std::vector<LookupRow> lookups(const std::string& component) const;
    // The component types on an object (its own, or its template's root's).
    std::vector<std::string> components(const std::string& path) const;

  private:
    // Compiles `candidate`; on success it becomes the scene (one new step).
    std::string commit(json candidate, std::string select_after);
    std::unique_ptr<engine::SceneDef> compile(const json& candidate, std::string& error) const;
    std::string free_name(const std::string& base) const;

    engine::Content& content_;
    std::string scene_;
    std::string file_path_;  // the scene file on disk
    bool ok_ = false;
    std::string problem_;
    json base_;     // the generated scene
    json current_;  // as edited
    std::unique_ptr<engine::SceneDef> compiled_;
    std::string selected_;
    std::vector<std::string> last_click_;
    std::size_t click_turn_ = 0;
    // Scene states: history_[i] is the scene after step i+1; done_ steps are in effect.
    struct Step {
        json before, after;
        std::string selected_before, selected_after;
    };
    std::vector<Step> history_;
    std::size_t done_ = 0;
    std::size_t saved_at_ = 0;
    std::uint64_t revision_ = 0;
};

}  // namespace tools::editor
