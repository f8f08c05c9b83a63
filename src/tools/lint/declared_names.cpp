// Each level holds the objects that the game's components look up by name:
// those every level needs, and those a component needs because it sets a
// switch (the HUD lines its controller shows). Both come from what the
// component types declare in the registry.
#include <set>

#include "tools/lint/rules.h"
#include "tools/scoring.h"

namespace {

void check(tools::lint::SceneCheck& s) {
    if (!s.level()) return;
    auto missing = [&](const std::string& name) { return !s.find(name); };
    std::set<std::string> every_level;
    for (const engine::ComponentType* t : s.registry().all())
        for (const engine::LookupInfo& l : t->lookups)
            if (l.need == engine::Need::EveryLevel) every_level.insert(l.name);
    for (const std::string& name : every_level)
        if (missing(name))
            s.report("/objects", s.name() + " has no active object named \"" + name + "\"");

    for (const tools::lint::PlacedComponent& c : s.components()) {
        if (!c.def->type) continue;
        for (const engine::LookupInfo& l : c.def->type->lookups)
            if (l.need == engine::Need::WhenSet && tools::bool_field(*c.def, l.when) &&
                missing(l.name))
                s.report("/objects", s.name() + " shows " + l.when +
                                         " but has no active object named \"" + l.name + "\"");
    }
}

}  // namespace

TORNADO_LINT_SCENE_RULE("declared names", check);
