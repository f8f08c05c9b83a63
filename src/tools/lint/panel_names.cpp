// A level's panels and its named places drive HUD objects they find by name
// (the drop-down panel and its label, the close button, help and its icon,
// "SunBeams", "CloudShaddows"): a scene that carries ShipFeatures or
// GeneralUpdate holds, active at its start, every object their types declare
// they look up. Without them the panels stay out of sight and nothing says why.
#include <set>
#include <string>

#include "hud/general_update.h"
#include "hud/ship_features.h"
#include "tools/lint/rules.h"

namespace {

void check(tools::lint::SceneCheck& s) {
    std::set<std::string> reported;
    for (std::string_view type : {ShipFeatures::kType, GeneralUpdate::kType}) {
        const auto placed = s.components_of(type);
        if (placed.empty() || !placed.front().def->type) continue;
        for (const engine::LookupInfo& l : placed.front().def->type->lookups)
            if (!l.matched && !s.find(l.name) && reported.insert(l.name).second)
                s.report(placed.front().object->where, s.name() + " has " + std::string(type) +
                                                           " but no active object named \"" +
                                                           l.name + "\"");
    }
}

}  // namespace

TORNADO_LINT_SCENE_RULE("panel names", check);
