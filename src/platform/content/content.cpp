// The content folder: where scenes and templates are found (the folder, then
// the overlays), and compiled scenes and templates kept once built.
#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "platform/content/compiler.h"
#include "platform/content/readers.h"

namespace engine {

using nlohmann::json;
using namespace content_detail;
namespace fs = std::filesystem;

namespace {

// The installed content for the running executable, or "" when it has none.
std::string installed_content_dir() {
#ifdef TORNADO_CONTENT_FROM_BIN
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return {};
    const fs::path dir = (exe.parent_path() / TORNADO_CONTENT_FROM_BIN).lexically_normal();
    if (fs::is_regular_file(dir / "project.json", ec)) return dir.string();
#endif
    return {};
}

}  // namespace

std::string default_content_dir() {
    if (const char* env = std::getenv("TORNADO_CONTENT"); env && *env) return env;
    if (std::string installed = installed_content_dir(); !installed.empty()) return installed;
#ifdef TORNADO_SOURCE_DIR
    return std::string(TORNADO_SOURCE_DIR) + "/content";
#else
    return "content";
#endif
}

Content::Content(std::string dir, const ComponentRegistry& registry)
    : impl_(std::make_unique<Impl>()), dir_(std::move(dir)), registry_(&registry) {
    project_.layer_names[0] = "Default";
    project_.collides_with.fill(0xffffffffu);
}

Content::~Content() = default;

namespace {
std::vector<std::string> json_names(const std::string& dir) {
    std::vector<std::string> out;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(dir, ec))
        if (e.is_regular_file() && e.path().extension() == ".json") out.push_back(e.path().stem().string());
    std::sort(out.begin(), out.end());
    return out;
}
bool safe_name(const std::string& n) {
    // Names come from content and the command line; keep them inside the folder.
    return !n.empty() && n.find('/') == std::string::npos && n.find('\\') == std::string::npos &&
           n != "." && n != ".." && n.find('\0') == std::string::npos;
}
}  // namespace

std::vector<std::string> Content::scene_names() const { return json_names(dir_ + "/scenes"); }
std::vector<std::string> Content::template_names() const { return json_names(dir_ + "/templates"); }

// The file of a scene or template: the content folder first, then the overlays.
// `shown` is the name used in messages ("content/scenes/LEVEL1.json").
std::string Content::find_file(const std::string& sub, const std::string& name, std::string& shown,
                               const char* extension) const {
    if (!safe_name(name)) return "";
    std::error_code ec;
    std::string path = dir_ + "/" + sub + "/" + name + extension;
    shown = "content/" + sub + "/" + name + extension;
    if (fs::is_regular_file(path, ec)) return path;
    for (const std::string& o : overlays_) {
        path = o + "/" + sub + "/" + name + extension;
        if (fs::is_regular_file(path, ec)) {
            shown = path;
            return path;
        }
    }
    return "";
}

std::string Content::image_file(const std::string& name) const {
    std::string shown;
    return find_file("images", name, shown, ".png");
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
    impl_->templates_in_progress.insert(name);
    ContentErrors mine;
    json j;
    std::unique_ptr<ObjectDef> def;
    if (read_json_file(path, file, j, mine, false)) {
        auto s = std::make_unique<ObjectDef>();
        ContentCompiler c{*this, file, mine, false};
        std::vector<std::uint32_t> root_path;
        bool ok = c.compile_object(j, "", *s, root_path);
        if (ok && mine.empty()) c.finish_template(*s);
        if (ok && mine.empty()) def = std::move(s);
    }
    impl_->templates_in_progress.erase(name);
    if (!def && mine.empty()) mine.add(file, "", "template could not be built");
    for (auto& l : mine.lines) errors.lines.push_back(l);
    impl_->template_errors[name] = mine.lines;
    const ObjectDef* out = def.get();
    impl_->templates[name] = std::move(def);
    return out;
}

const SceneDef* Content::scene(const std::string& name, ContentErrors& errors) {
    auto it = impl_->scenes.find(name);
    if (it != impl_->scenes.end()) return it->second.get();
    if (!has_scene(name)) {
        errors.lines.push_back("no scene \"" + name + "\" in " + dir_ + "/scenes");
        return nullptr;
    }
    std::string file;
    std::string path = find_file("scenes", name, file);
    std::string text;
    if (!read_file(path, text)) {
        errors.lines.push_back(file + ": cannot read the file");
        return nullptr;
    }
    ContentErrors mine;
    auto def = compile_scene_text(text, file, mine);
    for (auto& l : mine.lines) errors.lines.push_back(l);
    if (!def) return nullptr;
    def->name = name;
    const SceneDef* out = def.get();
    impl_->scenes[name] = std::move(def);
    return out;
}

}  // namespace engine
