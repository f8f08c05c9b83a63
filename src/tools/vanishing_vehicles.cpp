#include "tools/vanishing_vehicles.h"

#include <map>

#include "inhabitants/move_vehicle.h"
#include "structures/walldestroy.h"
#include "tools/level_goals.h"
#include "tools/scoring.h"

namespace tools {

namespace {

// A MoveVehicle in the vehicle or aircraft role removes its object, and with
// it everything below, even when it waits switched off for a rescue volume.
bool vanishes(const engine::ObjectDef& o) {
    const engine::ComponentDef* mv = find_component(o, std::string(MoveVehicle::kType));
    return mv && (bool_field(*mv, "Vehicle") || bool_field(*mv, "Plane"));
}

struct Count {
    std::map<std::string, int> all, vanishing;  // category -> breakables
};

// The breakables the goal check counts: active ones outside the bonus sets.
void visit(const engine::ObjectDef& o, bool under_vanishing, Count& count) {
    if (!o.active || o.name.rfind("STUFFHOLER1 (", 0) == 0) return;
    under_vanishing = under_vanishing || vanishes(o);
    if (const engine::ComponentDef* wd = find_component(o, std::string(Walldestroy::kType)))
        for (const std::string& category : breakable_categories(*wd)) {
            ++count.all[category];
            if (under_vanishing) ++count.vanishing[category];
        }
    for (const engine::ObjectDef& child : o.children) visit(child, under_vanishing, count);
}

}  // namespace

void lint_vanishing_vehicles(const engine::SceneDef& scene, int level, std::vector<std::string>& out) {
    Count count;
    for (const engine::ObjectDef& o : scene.objects) visit(o, false, count);
    for (const LevelGoal& g : level_goals(level)) {
        const int all = count.all[g.counter];
        const int vanishing = count.vanishing[g.counter];
        const int staying = all - vanishing;
        // Too few in all is the goal check's to report.
        if (static_cast<float>(staying) >= g.value || static_cast<float>(all) < g.value) continue;
        out.push_back(scene.file + ":/objects: " + scene.name + " meets its " + g.counter + " goal of " +
                      std::to_string(static_cast<int>(g.value)) + " only with " + std::to_string(vanishing) +
                      " vanishing vehicle" + (vanishing == 1 ? "" : "s") + " (MoveVehicle); " +
                      std::to_string(staying) + " breakable" + (staying == 1 ? "" : "s") + " stay");
    }
}

}  // namespace tools
