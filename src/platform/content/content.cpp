// The content folder: where scenes and templates are found (the folder, then
// the overlays), and compiled scenes and templates kept once built.
#include <algorithm>

#include "platform/content/compiler.h"
#include "platform/content/readers.h"
#include "platform/host.h"

namespace engine {

using nlohmann::json;
using namespace content_detail;

Content::Content(std::string dir, const ComponentRegistry& registry, const Host* host,
                 std::string shown)
    : impl_(std::make_unique<Impl>()),
      dir_(std::move(dir)),
      shown_(std::move(shown)),
      host_(host ? host : standard_host().get()),
      registry_(&registry) {
    project_.layer_names[0] = "Default";
    project_.collides_with.fill(0xffffffffu);
}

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

bool safe_name(const std::string& n) {
    // Names come from content and the command line; keep them inside the folder.
    return !n.empty() && n.find('/') == std::string::npos && n.find('\\') == std::string::npos &&
           n != "." && n != ".." && n.find('\0') == std::string::npos;
}
}  // namespace

std::vector<std::string> Content::scene_names() const {
    return json_names(*host_, dir_ + "/scenes");
}
std::vector<std::string> Content::template_names() const {
    return json_names(*host_, dir_ + "/templates");
}

// The file of a scene or template: the content folder first, then the overlays.
// `shown` is the name used in messages ("content/scenes/LEVEL1.json").
std::string Content::find_file(const std::string& sub, const std::string& name, std::string& shown,
                               const char* extension) const {
    if (!safe_name(name)) return "";
    std::string path = dir_ + "/" + sub + "/" + name + extension;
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

std::string Content::template_file(const std::string& name) const {
    std::string shown;
    return find_file("templates", name, shown).empty() ? "" : shown;
}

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
    if (impl_->templates_in_progress.count(name)) {
        errors.add(file, "", "template \"" + name + "\" contains itself");
        return nullptr;
    }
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
    if (!def && mine.empty()) mine.add(file, "", "template could not be built");
    for (auto& l : mine.lines) errors.lines.push_back(l);
    impl_->template_errors[name] = mine.lines;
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
    ContentErrors mine;
    ContentCompiler c{*this, file, mine, false};
    std::vector<std::uint32_t> root_path;
    bool ok = c.compile_object(j, content_detail::JsonPlace(), *def, root_path);
    if (ok && mine.empty()) c.finish_template(*def);
    for (auto& l : mine.lines) errors.lines.push_back(l);
    return ok && mine.empty() ? std::move(def) : nullptr;
}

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
    auto def = compile_scene_text(text, file, mine);
    if (!def && mine.empty()) mine.add(file, "", "scene could not be built");
    for (auto& l : mine.lines) errors.lines.push_back(l);
    if (!def) return nullptr;
    def->name = name;
    const SceneDef* out = def.get();
    impl_->scenes[name] = std::move(def);
    return out;
}

}  // namespace engine
