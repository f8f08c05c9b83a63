// Vehicles and aircraft with a MoveVehicle leave the level on their own (30.8 s
// after a vehicle starts, 50 s after an aircraft does), taking everything under
// them: a level must meet each goal without counting them.
#include <map>
#include <set>

#include "inhabitants/move_vehicle.h"
#include "mission/level_goals.h"
#include "structures/walldestroy.h"
#include "tools/lint/rules.h"
#include "tools/scoring.h"

namespace {

void add_subtree(const engine::ObjectDef& o, std::set<const engine::ObjectDef*>& out) {
    out.insert(&o);
    for (const engine::ObjectDef& c : o.children) add_subtree(c, out);
}

void check(tools::lint::SceneCheck& s) {
    const mission::LevelGoals* level = mission::level_goals(s.level());
    if (!level) return;
    // A vehicle waiting switched off for a rescue volume vanishes once woken.
    std::set<const engine::ObjectDef*> vanishing;
    for (const tools::lint::PlacedComponent& c : s.components_of(MoveVehicle::kType))
        if (tools::bool_field(*c.def, "Vehicle") || tools::bool_field(*c.def, "Plane"))
            add_subtree(*c.object->def, vanishing);
    if (vanishing.empty()) return;
    // Counted as the goal check counts: once per object, outside the bonus sets.
    std::map<std::string, int> all, gone;
    std::set<const tools::lint::PlacedObject*> counted;
    for (const tools::lint::PlacedComponent& c : s.components_of(Walldestroy::kType))
        if (!c.object->in_bonus_set && counted.insert(c.object).second)
            for (const std::string& category : tools::breakable_categories(*c.def)) {
                ++all[category];
                if (vanishing.count(c.object->def)) ++gone[category];
            }
    for (const mission::Goal& g : level->goals) {
        const std::string category(g.category->name);
        const int total = all[category], vanish = gone[category], stay = total - vanish;
        // Too few in all is the goal check's to report.
        if (static_cast<float>(stay) >= g.value || static_cast<float>(total) < g.value) continue;
        s.report("/objects", s.name() + " meets its " + category + " goal of " +
                                 std::to_string(static_cast<int>(g.value)) + " only with " +
                                 std::to_string(vanish) + " vanishing vehicle" +
                                 (vanish == 1 ? "" : "s") + " (MoveVehicle); " +
                                 std::to_string(stay) + " breakable" + (stay == 1 ? "" : "s") +
                                 " stay");
    }
}

}  // namespace

TORNADO_LINT_SCENE_RULE("vanishing vehicles count towards no goal", check);
