// The content folder: where scenes and templates are found (the folder, then
// the overlays), and compiled scenes and templates kept once built.
#include <algorithm>

#include "platform/content/compiler.h"
#include "platform/content/edits_layer.h"
#include "platform/content/readers.h"
#include "platform/host.h"

namespace engine {

using nlohmann::json;
using namespace content_detail;

// Finds scenes, templates and images by name and keeps the compiled scenes and templates. A scene
// request locates the file, lays any edits over it and compiles the result; the compiler comes
// back through template_def for each template that is placed, which may in turn place others. Kept
// results and the chain of templates under construction live in impl_, and callers receive plain
// pointers into it. The registry is held by address and must outlive this object.
Content::Content(std::string dir, const ComponentRegistry& registry, const Host* host,
                 std::string shown)
    : impl_(std::make_unique<Impl>()),
      dir_(std::move(dir)),
      shown_(std::move(shown)),
      host_(host ? host : standard_host().get()),
      registry_(&registry) {
    // Starting values: layer 0 has a name from the beginning, and with all 32 bits set in each
    // mask no pair of layers is kept apart.
    project_.layer_names[0] = "Default";
    project_.collides_with.fill(0xffffffffu);
}

// Defined here because Impl is complete only through compiler.h; the unique_ptr cannot delete it
// where it is merely declared.
Content::~Content() = default;

namespace {
// Every NAME.json in the folder, whatever it is: one that cannot be read (a
// folder, a pipe) is reported when loaded instead of passed over. Hidden
// files are editors' working copies.
std::vector<std::string> json_names(const Host& host, const std::string& dir) {
    std::vector<std::string> out;
    for (const std::string& f : host.list_folder(dir))
        if (f.size() > 5 && f[0] != '.' && f.ends_with(".json"))
            out.push_back(f.substr(0, f.size() - 5));
    return out;
}

// Accepts a single path component. A null byte is refused because it would end the path early
// wherever it is read as a C string; dots inside a name, as in "a..b", are allowed.
bool safe_name(const std::string& n) {
    // Names come from content and the command line; keep them inside the folder.
    return !n.empty() && n.find('/') == std::string::npos && n.find('\\') == std::string::npos &&
           n != "." && n != ".." && n.find('\0') == std::string::npos;
}
}  // namespace

std::vector<std::string> Content::scene_names() const {
    std::vector<std::string> out = json_names(*host_, dir_ + "/scenes");
    for (const std::string& o : overlays_)
        for (std::string& n : json_names(*host_, o + "/scenes")) out.push_back(std::move(n));
    // An edits file lies beside the scenes and also ends in .json, so LEVEL1.edits.json is listed
    // above as "LEVEL1.edits". Cutting ".json" off the extension gives the ending by which these
    // names are dropped.
    const std::string layer = std::string(edits::kLayerExtension);
    const std::string suffix = layer.substr(0, layer.size() - 5);  // ".edits"
    out.erase(std::remove_if(out.begin(), out.end(),
                             [&](const std::string& n) {
                                 return n.size() > suffix.size() &&
                                        n.compare(n.size() - suffix.size(), suffix.size(),
                                                  suffix) == 0;
                             }),
              out.end());
    // unique removes only neighbouring duplicates, so the sort must come first; a scene held by
    // both the folder and an overlay is then listed once.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}
std::vector<std::string> Content::template_names() const {
    std::vector<std::string> out = json_names(*host_, dir_ + "/templates");
    for (const std::string& o : overlays_)
        for (std::string& n : json_names(*host_, o + "/templates")) out.push_back(std::move(n));
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// The kept scene was compiled with the former edits, so it is dropped and the next scene() call
// builds it again. Pointers that scene() returned for this name are dangling afterwards.
void Content::set_scene_edits(const std::string& name, json layer) {
    scene_edits_[name] = std::move(layer);
    impl_->scenes.erase(name);
}

// Edits set in memory win over the file, and a null stored there hides the file too. A null result
// means either no edits or a failed read; only `errors` tells them apart.
json Content::scene_edits(const std::string& name, ContentErrors& errors) const {
    auto it = scene_edits_.find(name);
    if (it != scene_edits_.end()) return it->second;
    std::string shown;
    const std::string path = find_file("scenes", name, shown, edits::kLayerExtension);
    if (path.empty()) return nullptr;
    json j;
    if (!read_json_file(*host_, path, shown, j, errors, true)) return nullptr;
    return j;
}

// Gives the scene as it stands in its file, without edits. `path` is filled in before the read, so
// it is set even when reading fails.
bool Content::scene_json(const std::string& name, json& out, ContentErrors& errors,
                         std::string* path) const {
    std::string shown;
    const std::string at = find_file("scenes", name, shown);
    if (at.empty()) {
        errors.line("no scene \"" + name + "\" in " + dir_ + "/scenes");
        return false;
    }
    if (path) *path = at;
    return read_json_file(*host_, at, shown, out, errors, false);
}

// Names the edits file for messages. If there is none, as with edits held only in memory, it gives
// the name such a file would have in the content folder.
std::string Content::scene_edits_file(const std::string& name) const {
    std::string shown;
    if (find_file("scenes", name, shown, edits::kLayerExtension).empty())
        shown = shown_ + "/scenes/" + name + edits::kLayerExtension;
    return shown;
}
// The file of a scene or template: the content folder first, then the overlays;
// but a scene an overlay holds replaces the shipped one of that name (a
// designer's version of a level). `shown` is the name used in messages
// ("content/scenes/LEVEL1.json").
std::string Content::find_file(const std::string& sub, const std::string& name, std::string& shown,
                               const char* extension) const {
    if (!safe_name(name)) return "";
    // The first overlay in the list wins. A scene and its edits are looked up separately, so an
    // overlay's edits can apply to a shipped scene. Anything at the path counts as found, even a
    // folder, so that the read reports it.
    if (sub == "scenes")
        for (const std::string& o : overlays_) {
            const std::string path = o + "/" + sub + "/" + name + extension;
            if (host_->path_kind(path) != PathKind::Nothing) {
                shown = path;
                return path;
            }
        }
    std::string path = dir_ + "/" + sub + "/" + name + extension;
    // Set before the test, so after a miss `shown` may still hold this name; callers must go by
    // the returned path.
    shown = shown_ + "/" + sub + "/" + name + extension;
    if (host_->path_kind(path) != PathKind::Nothing) return path;
    for (const std::string& o : overlays_) {
        path = o + "/" + sub + "/" + name + extension;
        if (host_->path_kind(path) != PathKind::Nothing) {
            shown = path;
            return path;
        }
    }
    return "";
}

std::string Content::image_file(const std::string& name) const {
    std::string shown;
    std::string path = find_file("images", name, shown, ".png");
    // The picture loader opens what it is given: only a plain file, never a pipe.
    return !path.empty() && host_->path_kind(path) == PathKind::File ? path : "";
}

bool Content::has_scene(const std::string& name) const {
    std::string shown;
    return !find_file("scenes", name, shown).empty();
}

// Returns the name used in messages, not the path to open, and an empty string when there is no
// such template.
std::string Content::template_file(const std::string& name) const {
    std::string shown;
    return find_file("templates", name, shown).empty() ? "" : shown;
}

// Failed builds are kept as well, as a null with their error lines, and each later request repeats
// those lines without reading the file again. A missing file is not remembered.
const ObjectDef* Content::template_def(const std::string& name, ContentErrors& errors) {
    auto it = impl_->templates.find(name);
    if (it != impl_->templates.end()) {
        if (!it->second)
            for (auto& l : impl_->template_errors[name]) errors.lines.push_back(l);
        return it->second.get();
    }
    std::string file;
    std::string path = find_file("templates", name, file);
    if (path.empty()) return nullptr;
    // If A places B and B places A, the second request for A arrives while the first is still
    // building and has nothing kept yet. Without this test the two would call each other without
    // end.
    if (impl_->templates_in_progress.count(name)) {
        errors.add(file, "", "template \"" + name + "\" contains itself");
        return nullptr;
    }
    // With 16 templates already under construction, the seventeenth is refused.
    if (impl_->template_chain.size() >= kMaxTemplateNesting) {
        std::string chain;
        for (const std::string& t : impl_->template_chain) chain += t + " > ";
        errors.add(file, "",
                   "templates nest more than " + std::to_string(kMaxTemplateNesting) +
                       " deep: " + chain + name);
        return nullptr;
    }
    impl_->templates_in_progress.insert(name);
    impl_->template_chain.push_back(name);
    ContentErrors mine;
    std::string text;
    std::unique_ptr<ObjectDef> def;
    if (read_file(*host_, path, file, text, mine, false))
        def = compile_template_text(text, file, mine);
    impl_->templates_in_progress.erase(name);
    impl_->template_chain.pop_back();
    // A failure must leave at least one line, because compile_object takes a null without errors
    // to mean that no such template exists.
    if (!def && mine.empty()) mine.add(file, "", "template could not be built");
    for (auto& l : mine.lines) errors.lines.push_back(l);
    impl_->template_errors[name] = mine.lines;
    // Moving the unique_ptr into the map leaves the object where it is, so this pointer stays
    // good.
    const ObjectDef* out = def.get();
    impl_->templates[name] = std::move(def);
    return out;
}

std::unique_ptr<ObjectDef> Content::compile_template_text(const std::string& text,
                                                          const std::string& file,
                                                          ContentErrors& errors) {
    json j;
    if (!parse_json(text, file, j, errors)) return nullptr;
    auto def = std::make_unique<ObjectDef>();
    // Its own list, so that lines already in `errors` do not make a good template look failed. The
    // root path stays empty because a template's references count from its root.
    ContentErrors mine;
    ContentCompiler c{*this, file, mine, false};
    std::vector<std::uint32_t> root_path;
    bool ok = c.compile_object(j, content_detail::JsonPlace(), *def, root_path);
    if (ok && mine.empty()) c.finish_template(*def);
    for (auto& l : mine.lines) errors.lines.push_back(l);
    return ok && mine.empty() ? std::move(def) : nullptr;
}

// Only a scene that compiled is kept; a failed one is read and compiled again on the next request.
// The returned pointer lasts until set_scene_edits is called for this name.
const SceneDef* Content::scene(const std::string& name, ContentErrors& errors) {
    auto it = impl_->scenes.find(name);
    if (it != impl_->scenes.end()) return it->second.get();
    if (!has_scene(name)) {
        errors.line("no scene \"" + name + "\" in " + dir_ + "/scenes");
        return nullptr;
    }
    std::string file;
    std::string path = find_file("scenes", name, file);
    std::string text;
    if (!read_file(*host_, path, file, text, errors, false)) return nullptr;
    ContentErrors mine;
    // A designer's edits apply over the generated scene before it compiles,
    // so they pass the same checks as the scene's own values.
    std::vector<std::string> edit_warnings;
    // A null layer alone does not show whether reading failed, so `mine` is checked before going
    // on; otherwise a broken edits file would pass for a scene without edits.
    const json layer = scene_edits(name, mine);
    const std::string layer_file = scene_edits_file(name);
    if (!mine.empty()) {
        for (auto& l : mine.lines) errors.lines.push_back(l);
        return nullptr;
    }
    if (!layer.is_null()) {
        json j;
        if (!parse_json(text, file, j, mine)) {
            for (auto& l : mine.lines) errors.lines.push_back(l);
            return nullptr;
        }
        if (!edits::apply(layer, layer_file, j, mine, edit_warnings)) {
            for (auto& l : mine.lines) errors.lines.push_back(l);
            return nullptr;
        }
        // Written back to text so that edited and unedited scenes take the same way through
        // compile_scene_text. JSON pointers in later messages then refer to the edited scene.
        text = j.dump();
    }
    auto def = compile_scene_text(text, file, mine);
    if (!def && mine.empty()) mine.add(file, "", "scene could not be built");
    // The compile errors name the scene's file, so this line points to the edits as a possible
    // cause.
    if (!def && !layer.is_null())
        mine.add(layer_file, "", "with these edits \"" + name + "\" does not build");
    for (auto& l : mine.lines) errors.lines.push_back(l);
    if (!def) return nullptr;
    def->name = name;
    def->warnings = std::move(edit_warnings);
    // True when the path does not begin with the content folder; the second test limits the note
    // to names the folder also holds, so a scene found only in an overlay gets none.
    if (path.rfind(dir_ + "/", 0) != 0 &&
        host_->path_kind(dir_ + "/scenes/" + name + ".json") != PathKind::Nothing)
        def->notes.push_back(file + " replaces " + shown_ + "/scenes/" + name + ".json");
    const SceneDef* out = def.get();
    impl_->scenes[name] = std::move(def);
    return out;
}

}  // namespace engine
