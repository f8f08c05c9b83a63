// Each level keeps its mission controller on the object others find it by.
#include "mission/countdown.h"
#include "tools/lint/rules.h"
#include "tools/scoring.h"

namespace {

void check(tools::lint::SceneCheck& s) {
    if (!s.level()) return;
    const tools::lint::PlacedObject* o = s.find(Countdown::kObject);
    if (o && !tools::find_component(*o->def, std::string(Countdown::kType)))
        s.report(o->where, "\"" + std::string(Countdown::kObject) + "\" carries no " +
                               std::string(Countdown::kType) + " component");
}

}  // namespace

TORNADO_LINT_SCENE_RULE("mission controller", check);
