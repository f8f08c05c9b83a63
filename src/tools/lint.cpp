#include "tools/lint.h"

#include <algorithm>
#include <filesystem>

#include "game/components.h"
#include "mission/animation_states.h"
#include "mission/level_goals.h"
#include "platform/content/content.h"
#include "platform/content/readers.h"
#include "platform/host.h"
#include "tools/lint/rules.h"

namespace tools {

std::vector<std::string> lint_content(const std::string& content_dir,
                                      const engine::ComponentRegistry& registry,
                                      const std::string& shown,
                                      const std::vector<std::string>& overlays,
                                      const engine::Host* host) {
    // A folder that is not there, or holds nothing to check, is no clean content.
    std::error_code ec;
    const engine::PathKind kind = host ? host->path_kind(content_dir)
                                  : std::filesystem::is_directory(content_dir, ec)
                                      ? engine::PathKind::Folder
                                      : engine::PathKind::Nothing;
    if (kind != engine::PathKind::Folder)
        return {content_dir + ": no content folder there" +
                (std::filesystem::exists(content_dir, ec) ? " (it is not a folder)" : "")};
    for (const std::string& o : overlays)
        if (!std::filesystem::is_directory(o, ec))
            return {o + ": no overlay folder there" +
                    (std::filesystem::exists(o, ec) ? " (it is not a folder)" : "")};
    engine::Content content(content_dir, registry, host, shown);
    for (const std::string& o : overlays) content.add_overlay(o);
    content.load_base();
    std::vector<std::string> out = content.base_errors().lines;
    if (content.scene_names().empty() && content.template_names().empty())
        out.push_back(content_dir + ": no scenes/*.json or templates/*.json to check");
    // Every file compiled first, so template rules know which templates the
    // game brings into being and from where.
    std::vector<std::pair<std::string, const engine::ObjectDef*>> files;
    std::vector<std::pair<std::string, const engine::ObjectDef*>> templates;
    for (const std::string& t : content.template_names()) {
        engine::ContentErrors e;
        const engine::ObjectDef* def = content.template_def(t, e);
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
        levels = levels || mission::level_number(s) > 0;
        if (!def) continue;
        scenes.push_back(def);
        for (const engine::ObjectDef& o : def->objects) files.emplace_back(def->file, &o);
    }
    const lint::SpawnedBy spawned = lint::find_spawned(files);
    const auto template_rules = lint::template_rules();
    for (const auto& [t, def] : templates) {
        lint::TemplateCheck check(t, content.template_file(t), *def, registry, out, &spawned);
        for (lint::TemplateRule rule : template_rules) rule(check);
    }
    const auto scene_rules = lint::scene_rules();
    for (const engine::SceneDef* def : scenes) {
        lint::SceneCheck check(*def, registry, out);
        for (lint::SceneRule rule : scene_rules) rule(check);
    }
    // The states the mission plays on the HUD of every level.
    if (levels)
        for (const char* state : mission::kPlayedStates)
            if (!content.animation(state))
                out.push_back(shown +
                              "/animations.json:" + engine::content_detail::ptr_join("", state) +
                              ": no animation state \"" + state + "\"; the levels' HUD plays it");
    // Templates are compiled once but may be reported by several users.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

std::vector<std::string> lint_content(const std::string& content_dir,
                                      const std::vector<std::string>& overlays) {
    const auto registry = game_components();
    return lint_content(content_dir, *registry, "content", overlays);
}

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
    return lint_content(content_dir, *registry);
}

}  // namespace tools
