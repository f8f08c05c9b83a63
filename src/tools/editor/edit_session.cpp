/*
 * Keeps two JSON trees for one scene, the base as read and the current state with edits on top,
 * and turns every change into a whole new candidate tree. An editing method copies the current
 * tree, alters the copy and hands it to commit, which compiles it and only then replaces the state
 * and records a step. Undo and redo move an index through those steps and compile again, since
 * steps store JSON and no compiled scene. The queries read the current tree by path, while lint
 * and lookups read the compiled scene. Saving writes only the difference between the two trees and
 * marks the step index as saved.
 */
#include "tools/editor/edit_session.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/content/edits_layer.h"
#include "platform/registry.h"
#include "tools/lint.h"

namespace tools::editor {

namespace fs = std::filesystem;
namespace edits = engine::edits;
using engine::Vec3;

namespace {

// Each step holds the whole scene twice, before and after, so the length of the list bounds the
// memory the history takes.
constexpr std::size_t kMaxSteps = 256;

// The cast matters: std::tolower is undefined for a negative value, which a plain char holding a
// byte above 127 can be.
std::string lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Reads a vector in either form the scene may hold: 2 gives (2, 2, 2) and [1, 2, 3] gives (1, 2,
// 3). A missing key, an array of another length or a non-number element gives the fallback whole,
// with no partial result.
Vec3 vec3_of(const json& entry, const char* key, Vec3 fallback) {
    // Indexing a const json object with a key it lacks is undefined, so the key is tested before
    // it is used.
    if (!entry.is_object() || !entry.contains(key)) return fallback;
    const json& v = entry[key];
    if (v.is_number()) {
        const float f = v.get<float>();
        return {f, f, f};
    }
    if (v.is_array() && v.size() == 3 && v[0].is_number() && v[1].is_number() && v[2].is_number())
        return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    return fallback;
}

json json_of(Vec3 v) {
    return json::array({v.x, v.y, v.z});
}

// Every object entry of the scene, with its path, in scene order.
void walk(const json& list, const std::string& prefix, int depth,
          const std::function<void(const json&, const std::string&, int)>& visit) {
    if (!list.is_array()) return;
    for (const json& e : list) {
        const std::string name = edits::entry_name(e);
        // An entry with no name, or with a slash in it, could not be reached by a slash-separated
        // path, so it is left out together with everything beneath it.
        if (name.empty() || name.find('/') != std::string::npos) continue;
        const std::string path = prefix.empty() ? name : prefix + "/" + name;
        visit(e, path, depth);
        if (e.contains("children")) walk(e["children"], path, depth + 1, visit);
    }
}

}  // namespace

// ok_ starts false and is set on the last line, so each early return leaves the session unusable
// with the reason in problem_. base_ must stay as read, without the saved edits, because layer()
// later takes the difference from it.
EditSession::EditSession(engine::Content& content, std::string scene)
    : content_(content), scene_(std::move(scene)) {
    engine::ContentErrors errors;
    if (!content_.scene_json(scene_, base_, errors, &file_path_)) {
        problem_ = errors.lines.empty() ? "cannot read scene \"" + scene_ + "\"" : errors.lines[0];
        return;
    }
    current_ = base_;
    // A null layer means there are no edits to apply. Errors are checked before that, so a layer
    // that failed to read is reported and not taken for an absent one.
    const json layer = content_.scene_edits(scene_, errors);
    std::vector<std::string> warnings;
    if (!errors.empty() ||
        (!layer.is_null() &&
         !edits::apply(layer, content_.scene_edits_file(scene_), current_, errors, warnings))) {
        problem_ = errors.lines.empty() ? "the scene's edits do not apply" : errors.lines[0];
        return;
    }
    std::string error;
    compiled_ = compile(current_, error);
    if (!compiled_) {
        problem_ = error;
        return;
    }
    ok_ = true;
}

// Goes through text so that a candidate meets the same loader checks as a scene file; the path
// passed along is the one a scene of this name has. Returns null and fills error on refusal, and
// touches no member.
std::unique_ptr<engine::SceneDef> EditSession::compile(const json& candidate,
                                                       std::string& error) const {
    engine::ContentErrors errors;
    auto def =
        content_.compile_scene_text(candidate.dump(), "content/scenes/" + scene_ + ".json", errors);
    if (!def) {
        error = errors.lines.empty() ? "the scene does not build" : errors.lines[0];
        return nullptr;
    }
    // EditorMode compares the running scene's name with the session's to notice that the game
    // loaded another one, so the compiled scene carries the session's name.
    def->name = scene_;
    return def;
}

// Compiles first and returns early on failure, before any member changes; this is what lets the
// editing methods promise that a refusal leaves everything as it was. With two steps and one
// undone, done_ is 1: the list is cut to one, the new step is added, and done_ becomes 2.
std::string EditSession::commit(json candidate, std::string select_after) {
    std::string error;
    auto def = compile(candidate, error);
    if (!def) return error;
    // Redo steps past this point are gone; the oldest go once the list is long.
    history_.resize(done_);
    // The saved state lay among the redo steps just dropped, so no undo or redo can reach it
    // again. The largest size_t never equals done_, so dirty() stays true until the next save.
    // Saved at 5, undone to 3, then edited: 5 > 3, so the mark is lost.
    if (saved_at_ > done_) saved_at_ = std::size_t(-1);
    history_.push_back({current_, candidate, selected_, select_after});
    if (history_.size() > kMaxSteps) {
        // Dropping the oldest step shifts every index down by one, and the saved mark with it: 10
        // becomes 9. A mark of 0 stood for the state before the dropped step, which can no longer
        // be reached, so it becomes the unreachable value.
        history_.erase(history_.begin());
        saved_at_ =
            saved_at_ == 0 || saved_at_ == std::size_t(-1) ? std::size_t(-1) : saved_at_ - 1;
    }
    done_ = history_.size();
    ++revision_;
    current_ = std::move(candidate);
    compiled_ = std::move(def);
    selected_ = std::move(select_after);
    return "";
}

// A step holds complete states, so undoing puts back its "before" with no inverse operation. done_
// is lowered first because the step in effect sits at index done_ - 1. The selection returns to
// what it was when the edit was made.
bool EditSession::undo() {
    if (!can_undo()) return false;
    Step& s = history_[--done_];
    ++revision_;
    std::string error;
    compiled_ = compile(s.before, error);
    current_ = s.before;
    selected_ = s.selected_before;
    return true;
}

// The mirror of undo: the step at done_ is the next one not in effect, so it is read before the
// index moves on.
bool EditSession::redo() {
    if (!can_redo()) return false;
    Step& s = history_[done_++];
    ++revision_;
    std::string error;
    compiled_ = compile(s.after, error);
    current_ = s.after;
    selected_ = s.selected_after;
    return true;
}

// The filter is tested on the whole path, so "farm" also keeps "Farm/Barn". Depth remains the real
// depth in the scene: with the filter "barn" that object is listed at depth 1 even though its
// parent is not.
std::vector<ListedObject> EditSession::objects(const std::string& filter) const {
    std::vector<ListedObject> out;
    const std::string f = lower(filter);
    if (!current_.contains("objects")) return out;
    walk(current_["objects"], "", 0, [&](const json&, const std::string& path, int depth) {
        if (f.empty() || lower(path).find(f) != std::string::npos) out.push_back({path, depth});
    });
    return out;
}

bool EditSession::exists(const std::string& path) const {
    return edits::find_entry(current_, path) != nullptr;
}

// An unknown path and an entry without the key both give the default, so a caller that must tell
// them apart asks exists() first.
Vec3 EditSession::position(const std::string& path) const {
    const json* e = edits::find_entry(current_, path);
    return e ? vec3_of(*e, "position", Vec3(0)) : Vec3(0);
}
Vec3 EditSession::rotation(const std::string& path) const {
    const json* e = edits::find_entry(current_, path);
    return e ? vec3_of(*e, "rotation", Vec3(0)) : Vec3(0);
}
// The default here is 1 and not 0, because an entry that leaves its scale out is drawn at its own
// size.
Vec3 EditSession::scale(const std::string& path) const {
    const json* e = edits::find_entry(current_, path);
    return e ? vec3_of(*e, "scale", Vec3(1)) : Vec3(1);
}

// Forgetting the last click makes the next click start from the nearest object again instead of
// going on round a pile chosen earlier.
void EditSession::select(const std::string& path) {
    selected_ = exists(path) ? path : "";
    last_click_.clear();
}

// The list under the pointer stands in for the place: an equal list counts as the same spot. With
// {A, B} beneath it, successive clicks take A, B, then A again. The empty case returns early,
// which also keeps the modulo from dividing by zero.
void EditSession::click(const std::vector<std::string>& under) {
    if (under.empty()) {
        selected_.clear();
        last_click_.clear();
        return;
    }
    if (under == last_click_) {
        click_turn_ = (click_turn_ + 1) % under.size();
    } else {
        last_click_ = under;
        click_turn_ = 0;
    }
    // The list comes from the caller and may name something the scene's JSON has no entry for;
    // that selects nothing.
    selected_ = exists(under[click_turn_]) ? under[click_turn_] : "";
}

// Works on a copy so that a refusal by commit leaves current_ alone. The path is passed on as the
// selection after the step, so moving an object also selects it.
std::string EditSession::move(const std::string& path, Vec3 position) {
    json candidate = current_;
    json* e = edits::find_entry(candidate, path);
    if (!e) return "no object \"" + path + "\"";
    (*e)["position"] = json_of(position);
    return commit(std::move(candidate), path);
}

std::string EditSession::rotate(const std::string& path, Vec3 euler) {
    json candidate = current_;
    json* e = edits::find_entry(candidate, path);
    if (!e) return "no object \"" + path + "\"";
    (*e)["rotation"] = json_of(euler);
    return commit(std::move(candidate), path);
}

std::string EditSession::set_scale(const std::string& path, float uniform) {
    // Written as a negated comparison so that NaN is refused along with zero and negative numbers;
    // "uniform <= 0" would let NaN through.
    if (!(uniform > 0)) return "a scale is above 0";
    json candidate = current_;
    json* e = edits::find_entry(candidate, path);
    if (!e) return "no object \"" + path + "\"";
    (*e)["scale"] = json_of(Vec3(uniform));
    return commit(std::move(candidate), path);
}

// Finds the list that holds the object, then erases the entry from it. For "Farm/Barn" that is the
// "children" of "Farm"; for a name without a slash it is the scene's "objects". Children go with
// their parent, and nothing is selected afterwards.
std::string EditSession::remove(const std::string& path) {
    json candidate = current_;
    const std::vector<std::string> names = edits::split_path(path);
    if (names.empty() || !edits::find_entry(candidate, path)) return "no object \"" + path + "\"";
    json* list = &candidate["objects"];
    if (names.size() > 1) {
        std::string parent = path.substr(0, path.rfind('/'));
        list = &(*edits::find_entry(candidate, parent))["children"];
    }
    for (std::size_t i = 0; i < list->size(); ++i)
        if (edits::entry_name((*list)[i]) == names.back()) {
            // Erasing shifts the later entries down, so the loop must stop here; it also means one
            // call removes one entry.
            list->erase(list->begin() + long(i));
            break;
        }
    // A removed object that something refers to leaves a dangling reference:
    // the compile refuses it with the loader's message.
    return commit(std::move(candidate), "");
}

std::string EditSession::free_name(const std::string& base) const {
    // "House (3)" -> "House"; then the first "House (n)" no top-level object has.
    std::string stem = base;
    // For "House (3)" the bracket is found at 5 and the length is 9, so one character from index
    // 7, "3", is taken as the number. "House (old)" is no number and keeps its whole name, so its
    // copy is "House (old) (1)".
    if (auto open = stem.rfind(" ("); open != std::string::npos && stem.back() == ')') {
        const std::string digits = stem.substr(open + 2, stem.size() - open - 3);
        if (!digits.empty() && std::all_of(digits.begin(), digits.end(),
                                           [](char c) { return std::isdigit((unsigned char)c); }))
            stem = stem.substr(0, open);
    }
    // Ends because a scene holds finitely many names. Gaps are filled: with (1) and (3) taken, the
    // result is (2).
    for (int n = 1;; ++n) {
        const std::string name = stem + " (" + std::to_string(n) + ")";
        if (!exists(name)) return name;
    }
}

// Copies the entry with its children and changes only the name and position. Object references
// inside the copy keep their text, so they still lead where the original's lead. The out parameter
// is written only when commit succeeds.
std::string EditSession::duplicate(const std::string& path, std::string* copy) {
    const json* e = edits::find_entry(current_, path);
    if (!e) return "no object \"" + path + "\"";
    if (path.find('/') != std::string::npos)
        return "only top-level objects are duplicated; select \"" + path.substr(0, path.find('/')) +
               "\"";
    json candidate = current_;
    json entry = *e;
    const std::string name = free_name(path);
    entry["name"] = name;
    // Beside the original, so the copy is seen at once.
    Vec3 p = vec3_of(entry, "position", Vec3(0));
    entry["position"] = json_of(p + Vec3(4, 0, 4));
    candidate["objects"].push_back(entry);
    std::string error = commit(std::move(candidate), name);
    if (error.empty() && copy) *copy = name;
    return error;
}

// Checks the template before building an entry, so an unknown one is reported by name or with the
// loader's message. The first placed "House" is called "House", the next "House (1)". The new
// entry refers to the template and does not copy its contents.
std::string EditSession::place(const std::string& template_name, Vec3 position,
                               std::string* placed) {
    engine::ContentErrors errors;
    if (!content_.template_def(template_name, errors))
        return errors.lines.empty() ? "no template \"" + template_name + "\"" : errors.lines[0];
    json candidate = current_;
    std::string name = exists(template_name) ? free_name(template_name) : template_name;
    json entry = {{"template", template_name}, {"name", name}, {"position", json_of(position)}};
    candidate["objects"].push_back(entry);
    std::string error = commit(std::move(candidate), name);
    if (error.empty() && placed) *placed = name;
    return error;
}

std::string EditSession::set_field(const std::string& path, const std::string& component,
                                   const std::string& field, const json& value) {
    // The type, the field and the object's components are checked first for clear messages; the
    // value itself is judged by the compile inside commit.
    const engine::ComponentType* type = content_.registry().find(component);
    if (!type) return "no component type \"" + component + "\"";
    if (!type->field(field)) return "\"" + component + "\" has no field \"" + field + "\"";
    const std::vector<std::string> have = components(path);
    if (std::find(have.begin(), have.end(), component) == have.end())
        return "\"" + path + "\" has no component \"" + component + "\"";
    json candidate = current_;
    json* e = edits::find_entry(candidate, path);
    if (!e) return "no object \"" + path + "\"";
    // An object made from a template does not list the template's components itself, so the value
    // goes into its overrides, and the missing levels are created by the indexing. Any other
    // object has the field set on the first of its components of that type.
    if (e->contains("template")) {
        (*e)["overrides"][component][field] = value;
    } else {
        bool set = false;
        for (json& c : (*e)["components"])
            if (c.is_object() && c.value("type", std::string()) == component) {
                c[field] = value;
                set = true;
                break;
            }
        if (!set) return "\"" + path + "\" has no component \"" + component + "\" of its own";
    }
    return commit(std::move(candidate), path);
}

// Computed afresh from both trees, so edits that cancel out, such as a move there and back, need
// not leave a trace although the undo list still holds them.
json EditSession::layer() const {
    return edits::diff(base_, current_, scene_);
}

// Disk first, then the content, then the saved mark: an error returns before the last two, so the
// session stays dirty and the content keeps the layer it had.
std::string EditSession::save() {
    const json l = layer();
    const fs::path scene_file(file_path_);
    const fs::path target =
        scene_file.parent_path() / (scene_ + std::string(edits::kLayerExtension));
    std::error_code ec;
    if (edits::empty(l)) {
        // Removing a file that does not exist sets no error code, so saving a scene that never had
        // edits succeeds.
        fs::remove(target, ec);
        if (ec) return target.string() + ": cannot remove: " + ec.message();
    } else {
        // The temporary file sits in the same directory as the target, so the rename stays within
        // one file system and a reader never meets a half-written layer.
        const fs::path temp = target.string() + ".tmp";
        {
            std::ofstream out(temp, std::ios::binary | std::ios::trunc);
            out << l.dump(2) << "\n";
            // Output is buffered, so a full disk may show only on flush; testing the stream
            // without it could miss the failure. The enclosing block then closes the file before
            // it is renamed.
            out.flush();
            if (!out) {
                fs::remove(temp, ec);
                return temp.string() + ": cannot write the edits";
            }
        }
        fs::rename(temp, target, ec);
        if (ec) {
            fs::remove(temp, ec);
            return target.string() + ": cannot write the edits: " + ec.message();
        }
    }
    // The content compiles the scene afresh with its saved edits from now on.
    content_.set_scene_edits(scene_, l);
    saved_at_ = done_;
    return "";
}

// "/objects/3/children/1/components/0" yields the name at index 3, then the name at index 1 of its
// children, and stops at "components". A bad index ends the walk with the names found so far; a
// pointer that does not start with "objects" gives "".
std::string EditSession::path_at_pointer(const std::string& pointer) const {
    // Walk "/objects/3/children/1/..." through the scene, keeping the names.
    std::string path;
    const json* list = current_.contains("objects") ? &current_["objects"] : nullptr;
    std::size_t at = 0;
    // Takes one segment and leaves `at` on the following slash or at the end, so each call goes on
    // where the last stopped. Returns false when nothing is left.
    auto next = [&](std::string& part) {
        if (at >= pointer.size() || pointer[at] != '/') return false;
        std::size_t end = pointer.find('/', at + 1);
        if (end == std::string::npos) end = pointer.size();
        part = pointer.substr(at + 1, end - at - 1);
        at = end;
        return true;
    };
    std::string part;
    if (!next(part) || part != "objects") return "";
    while (list && next(part)) {
        // std::stoul throws on text with no digits, so a segment that is not a number ends the
        // walk before the conversion.
        if (part.empty() || !std::all_of(part.begin(), part.end(),
                                         [](char c) { return std::isdigit((unsigned char)c); }))
            break;
        const std::size_t i = std::stoul(part);
        if (!list->is_array() || i >= list->size()) break;
        const json& e = (*list)[i];
        path += (path.empty() ? "" : "/") + edits::entry_name(e);
        std::string key;
        if (!next(key) || key != "children" || !e.contains("children")) break;
        list = &e["children"];
    }
    return path;
}

// Runs on the compiled scene, but resolves each pointer against the JSON, because the paths the
// editor selects by come from there.
std::vector<EditSession::Problem> EditSession::lint() const {
    std::vector<Problem> out;
    if (!compiled_) return out;
    for (const std::string& line : tools::lint_scene(*compiled_, content_.registry())) {
        Problem p{line, ""};
        // "FILE:/objects/3/...: what"
        const auto colon = line.find(":/");
        if (colon != std::string::npos) {
            // The pointer runs from the slash after the first colon up to the next colon followed
            // by a space, so a message with colons of its own stays out of it.
            const auto end = line.find(": ", colon + 1);
            p.path = path_at_pointer(line.substr(colon + 1, end - colon - 1));
        }
        out.push_back(std::move(p));
    }
    return out;
}

// Gathers component types over the template's whole tree, each named once in the order first met.
// The filter is matched against the finished summary, which starts with the name, so one search
// covers both. A template that does not load is left out.
std::vector<PaletteEntry> EditSession::palette(const std::string& filter) const {
    std::vector<PaletteEntry> out;
    const std::string f = lower(filter);
    for (const std::string& name : content_.template_names()) {
        engine::ContentErrors errors;
        const engine::ObjectDef* def = content_.template_def(name, errors);
        if (!def) continue;
        std::vector<std::string> types;
        std::function<void(const engine::ObjectDef&)> gather = [&](const engine::ObjectDef& d) {
            for (const auto& c : d.components)
                if (c.type && std::find(types.begin(), types.end(), c.type->name) == types.end())
                    types.push_back(c.type->name);
            for (const auto& ch : d.children) gather(ch);
        };
        gather(*def);
        std::string summary = name + ":";
        for (std::size_t i = 0; i < types.size(); ++i) summary += (i ? ", " : " ") + types[i];
        if (f.empty() || lower(summary).find(f) != std::string::npos)
            out.push_back({name, summary});
    }
    return out;
}

// Lists the template root's types first and then those in the entry itself, without merging
// duplicates. Components on a template's children are not included, unlike in the palette's
// summary. set_field uses this list to decide whether a component may be edited.
std::vector<std::string> EditSession::components(const std::string& path) const {
    std::vector<std::string> out;
    const json* e = edits::find_entry(current_, path);
    if (!e) return out;
    if (e->contains("template") && (*e)["template"].is_string()) {
        engine::ContentErrors errors;
        if (const engine::ObjectDef* def =
                content_.template_def((*e)["template"].get<std::string>(), errors))
            for (const auto& c : def->components)
                if (c.type) out.push_back(c.type->name);
    }
    if (e->contains("components") && (*e)["components"].is_array())
        for (const json& c : (*e)["components"])
            if (c.is_object() && c.contains("type") && c["type"].is_string())
                out.push_back(c["type"].get<std::string>());
    return out;
}

// Looks for given values where set_field writes them: the overrides for an object from a template,
// else its own component entry. The default is read from a newly made component, so it is the
// type's default and not a value the template sets.
std::vector<EditSession::FieldRow> EditSession::fields(const std::string& path,
                                                       const std::string& component) const {
    std::vector<FieldRow> out;
    const engine::ComponentType* type = content_.registry().find(component);
    const json* e = edits::find_entry(current_, path);
    if (!type || !e) return out;
    const json* given = nullptr;
    if (e->contains("template")) {
        if (e->contains("overrides") && (*e)["overrides"].contains(component))
            given = &(*e)["overrides"][component];
    } else if (e->contains("components")) {
        for (const json& c : (*e)["components"])
            if (c.is_object() && c.value("type", std::string()) == component) {
                given = &c;
                break;
            }
    }
    std::unique_ptr<engine::Component> fresh = type->make ? type->make() : nullptr;
    for (const engine::FieldInfo& f : type->fields) {
        FieldRow row;
        row.name = f.name;
        row.kind = engine::field_kind_name(f.kind);
        if (given && given->is_object() && given->contains(f.name)) row.value = (*given)[f.name];
        if (fresh && f.show) row.default_text = f.show(*fresh);
        if (f.kind == engine::FieldKind::Object && row.value.is_string()) {
            // A path of names from the top of the scene.
            row.dangling = !exists(row.value.get<std::string>());
        }
        out.push_back(std::move(row));
    }
    return out;
}

// Searches the compiled scene by bare name at any depth. An inactive object hides its children
// too, since the search does not go below it.
std::vector<EditSession::LookupRow> EditSession::lookups(const std::string& component) const {
    std::vector<LookupRow> out;
    const engine::ComponentType* type = content_.registry().find(component);
    if (!type || !compiled_) return out;
    for (const engine::LookupInfo& l : type->lookups) {
        LookupRow row{l.name, false};
        std::function<bool(const std::vector<engine::ObjectDef>&)> find =
            [&](const std::vector<engine::ObjectDef>& list) {
                for (const auto& o : list)
                    if (o.active && (o.name == l.name || find(o.children))) return true;
                return false;
            };
        row.found = find(compiled_->objects);
        out.push_back(row);
    }
    return out;
}

}  // namespace tools::editor
