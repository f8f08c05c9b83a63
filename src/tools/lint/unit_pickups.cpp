// A unit that carries vitals can be mended: a scene with a Heathbar holds at
// least one "Health" pick-up, an object of that tag with a trigger volume the
// unit can fly through. Without one the unit can only be worn down.
#include <string>

#include "player/heathbar.h"
#include "tools/lint/rules.h"
#include "tools/scoring.h"

namespace {

bool is_pick_up(const engine::ObjectDef& o) {
    if (!o.active) return false;
    if (o.tag == "Health")
        for (const char* type : {"BoxCollider", "SphereCollider", "CapsuleCollider"})
            if (const engine::ComponentDef* c = tools::find_component(o, type);
                c && tools::bool_field(*c, "is_trigger"))
                return true;
    for (const engine::ObjectDef& child : o.children)
        if (is_pick_up(child)) return true;
    return false;
}

void check(tools::lint::SceneCheck& s) {
    const auto bars = s.components_of(Heathbar::kType);
    if (bars.empty()) return;
    for (const engine::ObjectDef& o : s.scene().objects)
        if (is_pick_up(o)) return;
    s.report(bars[0].object->where,
             s.name() +
                 "'s unit carries vitals (Heathbar) but no \"Health\" pick-up (an object "
                 "tagged \"Health\" with a trigger volume) can mend it");
}

}  // namespace

TORNADO_LINT_SCENE_RULE("health pick-ups for a unit with vitals", check);
