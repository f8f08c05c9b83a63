// `tornado lint` and `tornado fields`: content checks and the field reference.
#include "tools/lint.h"

#include <cstdio>

#include "app/app_host.h"
#include "app/commands.h"
#include "game/components.h"
#include "platform/content/content.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/registry.h"

// Lints the content that choose_content settles on, not necessarily the argument as given: the
// folder is read back from config, which that call fills in. Problems go to standard output one
// per line, followed by a count.
int run_lint(const std::string& content_dir, const std::vector<std::string>& overlays) {
    engine::EngineConfig config;
    if (!choose_content(content_dir, config, "lint")) return kExitNoContent;
    const std::string& dir = config.content_dir;
    std::vector<std::string> errors = tools::lint_content(
        dir, *game_components(), config.content_shown, overlays, config.host.get());
    for (auto& e : errors) std::printf("%s\n", e.c_str());
    if (!errors.empty()) {
        std::printf("%zu problem%s found\n", errors.size(), errors.size() == 1 ? "" : "s");
        return kExitContent;
    }
    std::printf("content in %s is clean\n", dir.c_str());
    return 0;
}

int run_fields(const std::string& type) {
    // Held in a named local so that the reference and the type pointers taken from it stay valid
    // for the whole loop.
    const auto registry = game_components();
    const engine::ComponentRegistry& reg = *registry;
    bool found = false;
    for (const engine::ComponentType* t : reg.all()) {
        // An empty name lists every type; otherwise the name must match exactly, including case.
        if (!type.empty() && t->name != type) continue;
        found = true;
        // The values printed are those of a freshly made component, so they show what a field
        // holds before any content sets it.
        auto sample = t->make();
        std::printf("%s\n", t->name.c_str());
        for (auto& f : t->fields) {
            std::string shown = f.show(*sample);
            // The last two arguments add the component type in brackets when the field has one,
            // and nothing otherwise. The temporary strings live until printf returns.
            std::printf("  %-22s %-14s %s%s%s\n", f.name.c_str(), engine::field_kind_name(f.kind),
                        shown.c_str(), f.component_type.empty() ? "" : "  (",
                        f.component_type.empty() ? "" : (f.component_type + ")").c_str());
        }
        for (auto& op : t->operations) std::printf("  %-22s operation\n", op.name.c_str());
        for (auto& l : t->lookups)
            std::printf("  %-22s %-14s %s\n", ("\"" + l.name + "\"").c_str(),
                        l.matched ? "matches name" : "looks up", engine::describe_need(l).c_str());
        for (auto& tag : t->tags) std::printf("  %-22s tests tag\n", ("\"" + tag + "\"").c_str());
        for (auto& scene : t->scenes)
            std::printf("  %-22s loads scene\n", ("\"" + scene + "\"").c_str());
    }
    // Nothing was printed, so a mistyped name ends as a usage error instead of as empty output.
    if (!found) {
        engine::log_error("fields: no component type \"" + type + "\"");
        return kExitUsage;
    }
    return 0;
}
