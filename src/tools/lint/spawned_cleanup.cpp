// What the game brings into being while a level plays (broken versions and
// wrecks, debris, casings, shells, rockets, effects) clears itself away, or
// a long level fills up with it: every template that a component's template
// field names carries, on its root, a component that removes it. People are
// the exception: they live until the level ends unless something kills them.
#include <string>

#include "tools/lint/rules.h"
#include "tools/scoring.h"

namespace {

// Components that remove their own object in the end, whatever happens to it.
bool removes_itself(const engine::ComponentDef& c) {
    if (!c.type || !c.enabled) return false;
    const std::string& t = c.type->name;
    if (t == "DeleteObjecttimer" || t == "Sinkobjects" || t == "AAbullets" || t == "SAMrocket" ||
        t == "FlyShaddow")
        return true;
    // Traffic and aircraft leave after 30.8 s and 50 s.
    if (t == "MoveVehicle") return tools::bool_field(c, "Vehicle") || tools::bool_field(c, "Plane");
    // An emitter that goes once its particles have died.
    if (t == "ParticleEmitter") return tools::bool_field(c, "remove_when_finished");
    return false;
}

void check(tools::lint::TemplateCheck& t) {
    const std::string by = t.spawned_by();
    if (by.empty()) return;
    for (const engine::ComponentDef& c : t.root().components) {
        if (removes_itself(c)) return;
        if (c.type && c.type->name == "moveforward") return;  // a person
    }
    t.report(
        "/components",
        "template \"" + t.name() + "\" is brought into being (" + by +
            ") but nothing removes it: give its root a clean-up component (DeleteObjecttimer)");
}

}  // namespace

TORNADO_LINT_TEMPLATE_RULE("clean-up on what the game brings into being", check);
