// Each level holds enough breakables scoring each goal's category to meet it
// without the bonus sets, which a replay may not show.
#include <map>
#include <set>

#include "mission/level_goals.h"
#include "structures/walldestroy.h"
#include "tools/lint/rules.h"
#include "tools/scoring.h"

namespace {

void check(tools::lint::SceneCheck& s) {
    const mission::LevelGoals* level = mission::level_goals(s.level());
    if (!level) return;
    std::map<std::string, int> scoring;
    std::set<const tools::lint::PlacedObject*>
        counted;  // an object breaks once, whatever it carries
    for (const tools::lint::PlacedComponent& c : s.components_of(Walldestroy::kType))
        if (!c.object->in_bonus_set && counted.insert(c.object).second)
            for (const std::string& category : tools::breakable_categories(*c.def))
                ++scoring[category];
    for (const mission::Goal& g : level->goals) {
        const std::string category(g.category->name);
        const int have = scoring.count(category) ? scoring[category] : 0;
        if (static_cast<float>(have) < g.value)
            s.report("/objects", s.name() + " holds " + std::to_string(have) + " breakable" +
                                     (have == 1 ? "" : "s") + " scoring " + category +
                                     " outside the bonus sets; its goal asks for " +
                                     std::to_string(static_cast<int>(g.value)));
    }
}

}  // namespace

TORNADO_LINT_SCENE_RULE("goal breakables", check);
