#include "tools/lint.h"

#include <algorithm>

#include "game/components.h"
#include "platform/content/content.h"
#include "tools/lint/rules.h"

namespace tools {

std::vector<std::string> lint_content(const std::string& content_dir,
                                      const engine::ComponentRegistry& registry) {
    engine::Content content(content_dir, registry);
    content.load_base();
    std::vector<std::string> out = content.base_errors().lines;
    const auto template_rules = lint::template_rules();
    for (const std::string& t : content.template_names()) {
        engine::ContentErrors e;
        const engine::ObjectDef* def = content.template_def(t, e);
        for (auto& l : e.lines) out.push_back(l);
        if (!def) continue;
        lint::TemplateCheck check(t, content.template_file(t), *def, registry, out);
        for (lint::TemplateRule rule : template_rules) rule(check);
    }
    const auto scene_rules = lint::scene_rules();
    for (const std::string& s : content.scene_names()) {
        engine::ContentErrors e;
        const engine::SceneDef* def = content.scene(s, e);
        for (auto& l : e.lines) out.push_back(l);
        if (!def) continue;
        lint::SceneCheck check(*def, registry, out);
        for (lint::SceneRule rule : scene_rules) rule(check);
    }
    // Templates are compiled once but may be reported by several users.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

std::vector<std::string> lint_content(const std::string& content_dir) {
    const auto registry = game_components();
    return lint_content(content_dir, *registry);
}

}  // namespace tools
