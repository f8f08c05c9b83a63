/*
 * Runs the content checks and gathers their findings as text lines. lint_content first makes sure
 * the folders and project settings are there, and returns early when they are not. It then
 * compiles every template and scene, runs the rules over those that compiled, and checks the
 * scenes loaded by name and the HUD's animation states. These passes append to one list, which is
 * sorted and stripped of duplicates at the end. The lists passed between them hold pointers to
 * definitions obtained from the Content object, so it must outlive them. lint_scene applies just
 * the scene rules to one definition.
 */
#include "tools/lint.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <variant>

#include "game/components.h"
#include "mission/animation_states.h"
#include "mission/level_goals.h"
#include "platform/content/content.h"
#include "platform/content/readers.h"
#include "platform/host.h"
#include "tools/lint/rules.h"

namespace tools {

namespace {

// The scenes the game loads by name: the start scene, and those the
// components of every scene and template load (a level's way back to the
// menu, the menu's level buttons). Each must be there, or the game cannot
// start or stops at that point; reported at the first place that loads it.
class SceneLoads {
  public:
    explicit SceneLoads(const engine::Content& content) : content_(content) {}
    void need(const std::string& scene, const std::string& where, const std::string& what) {
        // An empty name means no scene is set and is no problem. A missing scene is reported once,
        // so the order of the calls decides which place is named.
        if (scene.empty() || content_.has_scene(scene) || reported_.count(scene)) return;
        reported_.insert(scene);
        out_.push_back(where + ": " + what + " \"" + scene + "\", and there is no scenes/" + scene +
                       ".json");
    }
    // Walks the object tree and extends the JSON pointer on the way down, for example to
    // "/objects/3/children/0/components/1", so that a report leads to the exact component.
    void visit(const engine::ObjectDef& o, const std::string& file, const std::string& pointer) {
        for (std::size_t k = 0; k < o.components.size(); ++k) {
            const engine::ComponentDef& c = o.components[k];
            if (!c.type) continue;
            const std::string at = file + ":" + pointer + "/components/" + std::to_string(k);
            // Scene names come from two sources: those the component type declares for itself, and
            // those stored in fields marked as holding a scene.
            for (const std::string& scene : c.type->scenes)
                need(scene, at, c.type->name + " loads scene");
            for (const engine::FieldValue& v : c.values)
                if (v.field && v.field->scene)
                    if (const std::string* scene = std::get_if<std::string>(&v.data))
                        need(*scene, at + "/" + v.field->name,
                             c.type->name + "." + v.field->name + " loads scene");
        }
        for (std::size_t i = 0; i < o.children.size(); ++i)
            visit(o.children[i], file, pointer + "/children/" + std::to_string(i));
    }
    std::vector<std::string>& lines() { return out_; }

  private:
    const engine::Content& content_;
    std::set<std::string> reported_;
    std::vector<std::string> out_;
};

// The start scene is asked for first, then scenes, then templates, so a missing start scene is
// reported at project.json even if a menu button loads it too.
void check_scene_loads(
    const engine::Content& content, const std::string& shown,
    const std::vector<const engine::SceneDef*>& scenes,
    const std::vector<std::pair<std::string, const engine::ObjectDef*>>& templates,
    std::vector<std::string>& out) {
    SceneLoads loads(content);
    loads.need(content.project().start_scene, shown + "/project.json:/start_scene",
               "the game starts in scene");
    for (const engine::SceneDef* def : scenes)
        for (std::size_t i = 0; i < def->objects.size(); ++i)
            loads.visit(def->objects[i], def->file, "/objects/" + std::to_string(i));
    // A template file is itself the root object, so its pointer starts empty and its first
    // component is "/components/0".
    for (const auto& [name, def] : templates) loads.visit(*def, content.template_file(name), "");
    for (std::string& l : loads.lines()) out.push_back(std::move(l));
}

}  // namespace

std::vector<std::string> lint_content(const std::string& content_dir,
                                      const engine::ComponentRegistry& registry,
                                      const std::string& shown,
                                      const std::vector<std::string>& overlays,
                                      const engine::Host* host) {
    // A folder that is not there, or holds nothing to check, is no clean content.
    // Everything is asked of the host, so a packed content file is checked as a folder is.
    namespace fs = std::filesystem;
    // With an error code the filesystem calls return false on failure instead of throwing, so an
    // overlay path that cannot be examined is reported like a missing one.
    std::error_code ec;
    const engine::Host& h = host ? *host : *engine::standard_host();
    if (h.path_kind(content_dir) != engine::PathKind::Folder)
        return {
            content_dir + ": no content folder there" +
            (h.path_kind(content_dir) != engine::PathKind::Nothing ? " (it is not a folder)" : "")};
    for (const std::string& o : overlays)
        if (!fs::is_directory(o, ec))
            return {o + ": no overlay folder there" +
                    (fs::exists(o, ec) ? " (it is not a folder)" : "")};
    // What everything else stands on comes first: without the project's
    // settings (its layers above all) or the templates' folder every scene
    // fails on their account, and the cause would be lost in the follow-ons.
    auto has_json = [&](const std::string& d) {
        // The length test leaves out a file called just ".json", which has no name in front of the
        // ending.
        for (const std::string& f : h.list_folder(d))
            if (f.size() > 5 && f.ends_with(".json")) return true;
        return false;
    };
    // Used only when project.json is missing, so that one run reports both gaps.
    const bool has_files =
        has_json(content_dir + "/scenes") || has_json(content_dir + "/templates");
    if (h.path_kind(content_dir + "/project.json") == engine::PathKind::Nothing) {
        std::vector<std::string> out = {
            shown +
            "/project.json: no project settings (layers, collisions, physics step, "
            "start scene) in " +
            content_dir};
        if (!has_files)
            out.push_back(content_dir + ": no scenes/*.json or templates/*.json to check");
        return out;
    }
    // A missing folder passes, since content may hold only scenes or only templates. Something
    // else under that name stops the run.
    for (const char* sub : {"scenes", "templates"}) {
        const engine::PathKind k = h.path_kind(content_dir + "/" + sub);
        if (k != engine::PathKind::Nothing && k != engine::PathKind::Folder)
            return {shown + "/" + sub + ": not a folder; the " + sub +
                    " are files in a folder of this name"};
    }
    engine::Content content(content_dir, registry, host, shown);
    for (const std::string& o : overlays) content.add_overlay(o);
    content.load_base();
    std::vector<std::string> out = content.base_errors().lines;
    // rfind from position 0 tests for a prefix. One problem in project.json ends the run with the
    // base errors alone, because the scenes would fail on its account.
    for (const std::string& l : out)
        if (l.rfind(shown + "/project.json:", 0) == 0) return out;
    if (content.scene_names().empty() && content.template_names().empty())
        out.push_back(content_dir + ": no scenes/*.json or templates/*.json to check");
    // Every file compiled first, so template rules know which templates the
    // game brings into being and from where.
    std::vector<std::pair<std::string, const engine::ObjectDef*>> files;
    // `templates` keeps the names for the template rules, while `files` lists every root object of
    // templates and scenes alike for find_spawned.
    std::vector<std::pair<std::string, const engine::ObjectDef*>> templates;
    for (const std::string& t : content.template_names()) {
        engine::ContentErrors e;
        const engine::ObjectDef* def = content.template_def(t, e);
        // A failed compile that gave no reason still gets a line; otherwise the file would drop
        // out of the checks unnoticed.
        if (!def && e.empty()) e.line(shown + "/templates/" + t + ".json: not built");
        for (auto& l : e.lines) out.push_back(l);
        if (!def) continue;
        templates.emplace_back(t, def);
        files.emplace_back(content.template_file(t), def);
    }
    std::vector<const engine::SceneDef*> scenes;
    bool levels = false;
    for (const std::string& s : content.scene_names()) {
        engine::ContentErrors e;
        const engine::SceneDef* def = content.scene(s, e);
        if (!def && e.empty()) e.line(shown + "/scenes/" + s + ".json: not built");
        for (auto& l : e.lines) out.push_back(l);
        // Set before the null test, so a level that fails to compile still has the HUD's states
        // checked.
        levels = levels || mission::level_number(s) > 0;
        if (!def) continue;
        scenes.push_back(def);
        // A scene adds one entry per root object, all under the same file name.
        for (const engine::ObjectDef& o : def->objects) files.emplace_back(def->file, &o);
    }
    // Needs the complete list, so it comes after both loops, and before the template rules, which
    // are given its result.
    const lint::SpawnedBy spawned = lint::find_spawned(files);
    const auto template_rules = lint::template_rules();
    for (const auto& [t, def] : templates) {
        // One check object serves all rules of a template, and their findings go straight into
        // `out`.
        lint::TemplateCheck check(t, content.template_file(t), *def, registry, out, &spawned);
        for (lint::TemplateRule rule : template_rules) rule(check);
    }
    const auto scene_rules = lint::scene_rules();
    for (const engine::SceneDef* def : scenes) {
        lint::SceneCheck check(*def, registry, out);
        for (lint::SceneRule rule : scene_rules) rule(check);
    }
    check_scene_loads(content, shown, scenes, templates, out);
    // The states the mission plays on the HUD of every level.
    if (levels)
        for (const char* state : mission::kPlayedStates)
            if (!content.animation(state))
                out.push_back(shown +
                              "/animations.json:" + engine::content_detail::ptr_join("", state) +
                              ": no animation state \"" + state + "\"; the levels' HUD plays it");
    // Templates are compiled once but may be reported by several users.
    std::sort(out.begin(), out.end());
    // unique drops only neighbouring repeats, so the sort has to come first.
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

std::vector<std::string> lint_content(const std::string& content_dir,
                                      const std::vector<std::string>& overlays) {
    // The registry lives only for this call. That is enough, as the result is plain strings.
    const auto registry = game_components();
    return lint_content(content_dir, *registry, "content", overlays);
}

// Expects an already compiled scene. Template rules, scenes loaded by name and animation states
// are left to lint_content, because they need the whole content.
std::vector<std::string> lint_scene(const engine::SceneDef& scene,
                                    const engine::ComponentRegistry& registry) {
    std::vector<std::string> out;
    lint::SceneCheck check(scene, registry, out);
    for (lint::SceneRule rule : lint::scene_rules()) rule(check);
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

std::vector<std::string> lint_content(const std::string& content_dir) {
    const auto registry = game_components();
    // Picks the overload that takes a registry, with its defaults: shown as "content", no overlays
    // and the standard host.
    return lint_content(content_dir, *registry);
}

}  // namespace tools
